#!/usr/bin/env python3
"""Undo and Redo on their shipped keys in a real terminal: Alt+K takes back a deleted line and
then the typing before it, Alt+R does the typing again; the file saved says the keys arrived."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession, run_session_test  # noqa: E402

START = "first\nsecond\nthird\n"
# Typed, the line deleted, both undone, the typing redone.
WANT = "XYfirst\nsecond\nthird\n"


def run(kwe, extended_keys):
    failures = []
    with TmuxSession(extended_keys=extended_keys) as session:
        path = os.path.join(session.directory, "notes.txt")
        with open(path, "w", newline="") as f:
            f.write(START)
        session.start("%s notes.txt; echo ended-$?" % kwe)
        session.wait_for_text("notes.txt")
        for keys in [("X", "Y", "Down", "Up"), ("C-d",), ("M-k",), ("M-k",)]:
            session.send(*keys)
            time.sleep(0.1)
        try:
            session.wait_for(lambda: session.rows()[2].startswith("first"), 10,
                             "Alt+K to undo the typing and the deletion")
        except AssertionError as problem:
            failures.append("extended keys %s: %s" % (extended_keys, problem))
        session.send("M-r")
        time.sleep(0.1)
        session.send("S-F2")
        time.sleep(0.2)
        session.send("F3")
        session.wait_for(lambda: "ended-0" in session.capture(), 20, "kwe to end")
        with open(path, newline="") as f:
            got = f.read()
        if got != WANT:
            failures.append("extended keys %s: file holds %r, expected %r"
                            % (extended_keys, got, WANT))
    return failures


if __name__ == "__main__":
    run_session_test(run, "undo session")
