"""Emergency copies: kwe in tmux, a file changed, then SIGTERM or SIGHUP from outside.

Usage: emergency_save_test.py KWE. Every modified file must be found beside itself as
NAME.save, holding the change, and the file itself must be as it was; with no home folder
and no room beside it, in a private folder of TMPDIR.
"""
import glob
import os
import signal
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from disk_helpers import lock  # noqa: E402
from terminal_test import kwe_pid  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402


def edit_and_signal(session, command, sig):
    """Starts command (kwe on a.txt), types X and sends sig; returns when the shell says."""
    session.start(command + "; echo kwe-status=$?")
    session.wait_for(lambda: "a.txt" in session.rows()[0], what="the window on a.txt")
    session.send("X")  # typed, not yet stored: the copy must still hold it
    session.wait_for(lambda: any(r.startswith("Xone") for r in session.rows()),
                     what="the X typed")
    os.kill(int(kwe_pid(session)), sig)
    session.wait_for_text("kwe-status=%d" % (128 + sig))


def no_home_folder(kwe):
    """A user without a home folder, in a folder they cannot write: the copy goes to a
    private folder of TMPDIR, and standard error says where."""
    failures = []
    with TmuxSession() as session:
        work = os.path.join(session.directory, "work")
        tmp = os.path.join(session.directory, "tmp")
        os.mkdir(work)
        os.mkdir(tmp)
        with open(os.path.join(work, "a.txt"), "wb") as f:
            f.write(b"one\ntwo\n")
        lock(work)
        try:
            edit_and_signal(session, "cd work && env -u XDG_STATE_HOME HOME=/dev/null "
                            "TMPDIR=%s %s a.txt 2>../err" % (tmp, kwe), signal.SIGTERM)
        finally:
            lock(work, False)
        err = open(os.path.join(session.directory, "err"), encoding="utf-8").read()
        copies = glob.glob(os.path.join(tmp, "kwe-*", "*a.txt.save"))
        if len(copies) != 1:
            failures.append("no home folder: copies %r, standard error %r" % (copies, err))
        else:
            copy = copies[0]
            if open(copy, "rb").read() != b"Xone\ntwo\n":
                failures.append("no home folder: the copy holds %r" % open(copy, "rb").read())
            if stat.S_IMODE(os.stat(copy).st_mode) != 0o600 or \
                    stat.S_IMODE(os.stat(os.path.dirname(copy)).st_mode) != 0o700:
                failures.append("no home folder: the copy or its folder is not private")
            if "written to '%s'" % copy not in err:
                failures.append("no home folder: standard error %r does not name it" % err)
    return failures


def main():
    kwe = sys.argv[1]
    failures = []
    for sig in (signal.SIGTERM, signal.SIGHUP):
        with TmuxSession() as session:
            for name, text in (("a.txt", b"one\ntwo\n"), ("b.txt", b"untouched\n")):
                with open(os.path.join(session.directory, name), "wb") as f:
                    f.write(text)
            edit_and_signal(session, "%s a.txt" % kwe, sig)
            saved = os.path.join(session.directory, "a.txt.save")
            if not os.path.exists(saved):
                failures.append("%s: no a.txt.save" % sig.name)
            elif open(saved, "rb").read() != b"Xone\ntwo\n":
                failures.append("%s: a.txt.save holds %r" % (sig.name, open(saved, "rb").read()))
            if open(os.path.join(session.directory, "a.txt"), "rb").read() != b"one\ntwo\n":
                failures.append("%s: a.txt was changed" % sig.name)
            if os.path.exists(os.path.join(session.directory, "b.txt.save")):
                failures.append("%s: a copy of the unchanged b.txt" % sig.name)
    failures += no_home_folder(kwe)
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
