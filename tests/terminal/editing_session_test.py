#!/usr/bin/env python3
"""A first session with kwe in a real terminal: open a file, move, type, split and join
lines, delete a word and a line, save and quit. Checked by the file written and the screen."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession, run_session_test  # noqa: E402

START = "alpha beta gamma\nsecond line\nthird line\nfourth line\n"
# What the keys below make of START.
WANT = "alpha\nbetagamma\nsecond line, edited\nfourth line\n"


def settle(session):
    # Keys are read in order; a short pause only keeps each batch in a read of its own.
    time.sleep(0.05)


def wait_for_row(session, row, text, failures):
    try:
        session.wait_for(lambda: session.rows()[row].startswith(text), 10,
                         "row %d to start with %r" % (row, text))
    except AssertionError as problem:
        failures.append(str(problem))


def run(kwe, extended_keys):
    failures = []
    with TmuxSession(extended_keys=extended_keys) as session:
        path = os.path.join(session.directory, "notes.txt")
        with open(path, "w", newline="") as f:
            f.write(START)
        session.start("%s notes.txt; echo ended-$?" % kwe)
        session.wait_for_text("notes.txt")
        steps = [
            ("C-Right", "C-Right"),  # to "gamma"
            ("BSpace",),             # "alpha betagamma"
            ("Enter",),              # split: "alpha beta" / "gamma"
            ("Down", "End"),         # end of "second line"
            (",", " ", "e", "d", "i", "t", "e", "d"),
            ("Down", "C-d"),         # delete "third line"
            ("Up", "Up", "Home"),    # on "gamma"
        ]
        for keys in steps:
            session.send(*keys)
            settle(session)
        wait_for_row(session, 3, "gamma", failures)  # split off
        wait_for_row(session, 4, "second line, edited", failures)
        # Join "gamma" to the line above, split before the last word, save and quit.
        session.send("Up", "End")
        settle(session)
        session.send("C-j")
        wait_for_row(session, 2, "alpha betagamma", failures)
        session.send("C-Left", "Enter")
        settle(session)
        session.send("S-F2")
        settle(session)
        session.send("F3")
        session.wait_for(lambda: "ended-0" in session.capture(), 20, "kwe to end")
        with open(path, newline="") as f:
            got = f.read()
        if got != WANT:
            failures.append("file holds %r, expected %r" % (got, WANT))
    return failures


if __name__ == "__main__":
    run_session_test(run, "editing session")
