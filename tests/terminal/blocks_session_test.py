#!/usr/bin/env python3
"""Blocks in a real terminal: mark lines, copy them, move a line (Ctrl+M, told from Enter with
extended keys on), sort a box (Ctrl+@), save and quit. Checked by the file written."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402

START = "zeta 3\nalpha 1\nmu 9\nbeta 2\n"
# What the keys below make of START.
WANT = "alpha 1\nalpha 1\nbeta 2\nmu 9\nzeta 3\nzeta 3\n"


def main():
    kwe = sys.argv[1]
    failures = []
    with TmuxSession(extended_keys="on") as session:
        path = os.path.join(session.directory, "list.txt")
        with open(path, "w", newline="") as f:
            f.write(START)
        session.start("%s list.txt; echo ended-$?" % kwe)
        session.wait_for_text("list.txt")
        steps = [
            ("C-l", "Down", "C-l"),        # lines 1-2
            ("Down", "Down", "C-c"),       # copied below line 4
            ("Up", "C-l"),                 # "mu 9"
            ("Up", "Up"),
            b"\x1b[27;5;109~",              # Ctrl+M as a terminal with extended keys sends it:
                                            # moved below line 1
            ("Home", "C-b"),               # a box from column 0 of line 1
            ("Down",) * 5 + ("End", "C-b"),  # to the end of line 6
            ("C-@",),                      # SortBoxBlock
            ("a",),                        # ascending
        ]
        for keys in steps:
            if isinstance(keys, bytes):
                session.send_hex(keys)
            else:
                session.send(*keys)
            time.sleep(0.1)
        try:
            session.wait_for(lambda: session.rows()[2].startswith("alpha 1"), 10,
                             "the sorted lines on the screen")
        except AssertionError as problem:
            failures.append(str(problem))
        session.send("S-F2")
        time.sleep(0.1)
        session.send("F3")
        session.wait_for(lambda: "ended-0" in session.capture(), 20, "kwe to end")
        with open(path, newline="") as f:
            got = f.read()
        if got != WANT:
            failures.append("file holds %r, expected %r" % (got, WANT))
    for f in failures:
        print("FAIL", f)
    print("blocks session: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
