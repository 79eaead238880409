"""Emergency copies: kwe in tmux, a file changed, then SIGTERM or SIGHUP from outside.

Usage: emergency_save_test.py KWE. Every modified file must be found beside itself as
NAME.save, holding the change, and the file itself must be as it was.
"""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_test import kwe_pid  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402


def main():
    kwe = sys.argv[1]
    failures = []
    for sig in (signal.SIGTERM, signal.SIGHUP):
        with TmuxSession() as session:
            for name, text in (("a.txt", b"one\ntwo\n"), ("b.txt", b"untouched\n")):
                with open(os.path.join(session.directory, name), "wb") as f:
                    f.write(text)
            session.start("%s a.txt; echo kwe-status=$?" % kwe)
            session.wait_for(lambda: "a.txt" in session.rows()[0], what="the window on a.txt")
            session.send("X")  # typed, not yet stored: the copy must still hold it
            session.wait_for(lambda: any(r.startswith("Xone") for r in session.rows()),
                             what="the X typed")
            os.kill(int(kwe_pid(session)), sig)
            session.wait_for_text("kwe-status=%d" % (128 + sig))
            saved = os.path.join(session.directory, "a.txt.save")
            if not os.path.exists(saved):
                failures.append("%s: no a.txt.save" % sig.name)
            elif open(saved, "rb").read() != b"Xone\ntwo\n":
                failures.append("%s: a.txt.save holds %r" % (sig.name, open(saved, "rb").read()))
            if open(os.path.join(session.directory, "a.txt"), "rb").read() != b"one\ntwo\n":
                failures.append("%s: a.txt was changed" % sig.name)
            if os.path.exists(os.path.join(session.directory, "b.txt.save")):
                failures.append("%s: a copy of the unchanged b.txt" % sig.name)
    for failure in failures:
        print("FAIL", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
