#!/usr/bin/env python3
"""A paste into a code-page-437 file is never a mix: a text the code page can hold goes in as
its bytes; one with a character it lacks goes in not at all, with one warning that names it.
Usage: utf8_paste_test.py KWE."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def paste(session, text):
    session.tmux("set-buffer", "-b", "clip", text)
    session.tmux("paste-buffer", "-p", "-b", "clip")


def main():
    kwe = sys.argv[1]
    failures = []
    with TmuxSession() as session:
        with open(os.path.join(session.directory, "p.txt"), "w") as f:
            f.write("x\n")
        session.start("%s --encoding=cp437 p.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        paste(session, "a\u00e9\u20ac\u00df\u4e2d\n")
        session.wait_for_text("U+20AC is not in code page 437")
        session.wait_until_idle()
        screen = session.capture()
        if "U+4E2D" in screen or not session.rows()[2].startswith("x "):
            failures.append("the refused paste changed the line or warned twice:\n" + screen)
        session.send("Escape")  # ends the warning: no pasted key did
        session.wait_for(lambda: "press a key" not in session.capture(), what="the warning gone")
        paste(session, "\u00e9\u00df\u2554")
        session.wait_for(lambda: session.rows()[2].startswith("\u00e9\u00df\u2554x"),
                         what="the pasted characters")
        session.send("S-F2")
        time.sleep(0.2)
        session.send("F3")
        session.wait_for_text("ended-0")
        with open(os.path.join(session.directory, "p.txt"), "rb") as f:
            got = f.read()
        if got != b"\x82\xe1\xc9x\n":
            failures.append("the file holds %r, expected its code-page-437 bytes" % got)
    for f in failures:
        print("FAIL", f)
    print("utf8_paste: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
