"""Signals and other programs against kwe in a real terminal (tmux): emergency copies that
destroy nothing, loads that Ctrl+C and SIGTERM end, files changed on disk while edited.

Usage: reliability_test.py KWE. Each case checks the bytes on disk afterwards.
"""
import os
import signal
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from disk_helpers import lock, read, write  # noqa: E402
from terminal_test import kwe_pid  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402

def start(session, arguments, options=""):
    session.start("%s %s %s 2>err; echo kwe-status=$?" % (KWE, options, arguments))


def terminate(session, sig=signal.SIGTERM):
    os.kill(int(kwe_pid(session)), sig)
    session.wait_for_text("kwe-status=%d" % (128 + sig))
    return read(os.path.join(session.directory, "err")).decode("utf-8", "replace")


def edited_then_killed(session, setup):
    """a.txt changed (X typed, not yet stored), then SIGTERM."""
    write(os.path.join(session.directory, "a.txt"), b"one\ntwo\n", setup.get("mode"))
    start(session, "a.txt")
    session.wait_for(lambda: "a.txt" in session.rows()[0], what="the window on a.txt")
    session.send("X")
    session.wait_for(lambda: any(r.startswith("Xone") for r in session.rows()), what="X")
    if setup.get("lock"):
        lock(session.directory)
    try:
        return terminate(session)
    finally:
        lock(session.directory, False)


# Emergency copies: each setup, and where the copy must be found.
def emergency_copies():
    failures = []
    cases = [
        ("an earlier copy", {"plant": "earlier"}, "a.txt.save.1"),
        ("a link planted", {"plant": "link"}, "a.txt.save.1"),
        ("a private file", {"mode": 0o600}, "a.txt.save"),
        ("a locked directory", {"lock": True, "mode": 0o644}, None),
    ]
    for what, setup, copy_name in cases:
        with TmuxSession() as session:
            d = session.directory
            state = os.path.join(d, "STATE")
            os.mkdir(state)
            session.environment["XDG_STATE_HOME"] = state
            victim = os.path.join(d, "victim")
            if setup.get("plant") == "earlier":
                write(os.path.join(d, "a.txt.save"), b"earlier work\n")
            elif setup.get("plant") == "link":
                write(victim, b"precious\n")
                os.symlink(victim, os.path.join(d, "a.txt.save"))
            err = edited_then_killed(session, setup)
            if copy_name is None:
                directory = os.path.join(state, "kwe")
                found = os.listdir(directory) if os.path.isdir(directory) else []
                if len(found) != 1 or not found[0].endswith("a.txt.save"):
                    failures.append("%s: the private directory holds %r" % (what, found))
                    continue
                copy = os.path.join(directory, found[0])
                if stat.S_IMODE(os.stat(directory).st_mode) != 0o700:
                    failures.append("%s: the private directory is open to others" % what)
                want_mode = 0o600
            else:
                copy = os.path.join(d, copy_name)
                want_mode = setup.get("mode", 0o644) & 0o777
            if not os.path.isfile(copy) or os.path.islink(copy):
                failures.append("%s: no copy at %s" % (what, copy))
                continue
            if read(copy) != b"Xone\ntwo\n":
                failures.append("%s: the copy holds %r" % (what, read(copy)))
            mode = stat.S_IMODE(os.stat(copy).st_mode)
            if mode != want_mode:
                failures.append("%s: the copy has mode %o, expected %o" % (what, mode, want_mode))
            if setup.get("plant") == "earlier" and read(os.path.join(d, "a.txt.save")) != \
                    b"earlier work\n":
                failures.append("%s: the earlier copy was replaced" % what)
            if setup.get("plant") == "link" and read(victim) != b"precious\n":
                failures.append("%s: the link's target was written" % what)
            if os.path.basename(copy) not in err:
                failures.append("%s: standard error does not tell where: %r" % (what, err))
            if read(os.path.join(d, "a.txt")) != b"one\ntwo\n":
                failures.append("%s: a.txt was changed" % what)
    return failures


# Loads that do not end by themselves: Ctrl+C keeps what was read, SIGTERM ends the editor
# after the emergency copies.
def endless_loads():
    failures = []
    for source in ("fifo", "sparse"):
        for stop in ("Ctrl+C", "SIGTERM"):
            what = "%s, %s" % (source, stop)
            with TmuxSession() as session:
                d = session.directory
                feeder = None
                if source == "fifo":
                    os.mkfifo(os.path.join(d, "big"))
                    feeder = subprocess.Popen("exec yes 'endless line' > big", shell=True, cwd=d)
                else:
                    with open(os.path.join(d, "big"), "wb") as f:
                        f.truncate(1 << 40)  # a terabyte of holes
                write(os.path.join(d, "a.txt"), b"one\n")
                start(session, "a.txt")
                session.wait_for(lambda: "End of File" in session.capture(), what="a.txt loaded")
                session.send("X", "S-F4")  # X typed, then EditFile
                session.wait_for_text("File name to edit")
                session.type_line("big")
                time.sleep(1.0)  # loading
                try:
                    if stop == "Ctrl+C":
                        session.send("C-c")
                        session.wait_for_text("stopped", timeout=10)
                        session.send("Enter")
                        session.wait_for(lambda: "big" in session.capture(), what="the window")
                        session.send("F3")  # Quit, twice: big is not modified, a.txt is
                        session.send("F3")
                        session.wait_for_text("Abandon changes")
                        session.send("y")
                        session.wait_for_text("kwe-status=0", timeout=10)
                    else:
                        terminate(session)
                        if read(os.path.join(d, "a.txt.save")) != b"Xone\n":
                            failures.append("%s: no emergency copy of a.txt" % what)
                except AssertionError as error:
                    failures.append("%s: %s" % (what, str(error).split("\n")[0]))
                finally:
                    if feeder is not None:
                        feeder.kill()
                        feeder.wait()
    return failures


# Another program writes the file between its load and the save.
def changed_on_disk():
    failures = []
    with TmuxSession() as session:
        d = session.directory
        path = os.path.join(d, "a.txt")
        write(path, b"one\n")
        start(session, "a.txt")
        session.wait_for(lambda: "End of File" in session.capture(), what="a.txt loaded")
        session.send("X", "Down")
        # Loaded and edited first (row 0 shows the shell's command line before kwe starts).
        session.wait_for(lambda: session.rows()[2].startswith("Xone"), what="X typed")
        with open(path, "ab") as f:
            f.write(b"appended elsewhere\n")
        session.send("S-F2")
        session.wait_for_text("File changed on disk since it was loaded.  Overwrite anyway?")
        session.send("n")
        time.sleep(0.3)
        if read(path) != b"one\nappended elsewhere\n":
            failures.append("changed file: overwritten after no: %r" % read(path))
        session.send("S-F2")
        session.wait_for_text("Overwrite anyway?")
        session.send("y")
        session.wait_for(lambda: read(path) == b"Xone\n", what="the save after yes")
        session.send("Up", "Home", "Y", "S-F2")  # saved by us last: no question
        session.wait_for(lambda: read(path) == b"YXone\n", what="a save without a question")
        session.send("F3")
        session.wait_for_text("kwe-status=0")

    # Loaded in part: its rest on disk is not another file's.
    with TmuxSession() as session:
        d = session.directory
        path = os.path.join(d, "big.txt")
        text = b"".join(b"line %05d\n" % i for i in range(20000))
        write(path, text)
        start(session, "big.txt", "--memory=60000")
        session.wait_for_text("too big")
        session.send("Enter", "C-d")  # the first line deleted: memory is spent, nothing typed fits
        session.wait_for(lambda: session.rows()[2].startswith("line 00001"), what="the delete")
        replaced = b"another file altogether\n" * 10
        write(path + ".new", replaced)
        os.rename(path + ".new", path)
        session.send("S-F2")
        session.wait_for_text("changed on disk: the part not loaded cannot be saved")
        session.send("Enter")
        if read(path) != replaced:
            failures.append("loaded in part: the save went ahead")
        terminate(session)
        copy = read(os.path.join(d, "big.txt.save")) if os.path.exists(
            os.path.join(d, "big.txt.save")) else b""
        if not copy.startswith(b"line 00001\n") or b"another" in copy or len(copy) > len(text):
            failures.append("loaded in part: the emergency copy holds %d bytes" % len(copy))
    return failures


def main():
    global KWE
    KWE = os.path.abspath(sys.argv[1])
    failures = []
    for test in (emergency_copies, endless_loads, changed_on_disk):
        try:
            failures += test()
        except AssertionError as error:
            failures.append("%s: %s" % (test.__name__, error))
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
