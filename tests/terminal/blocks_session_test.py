#!/usr/bin/env python3
"""Blocks in a real terminal: mark lines, copy them, move a line (Ctrl+M, told from Enter with
extended keys on), sort a box (Ctrl+@), save and quit, checked by the file written; then a
print whose counter shows while a slow spooler takes it, ended with Control-Break."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402

START = "zeta 3\nalpha 1\nmu 9\nbeta 2\n"
# What the keys below make of START.
WANT = "alpha 1\nalpha 1\nbeta 2\nmu 9\nzeta 3\nzeta 3\n"


def edit(kwe):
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
    return failures


def print_and_break(kwe):
    failures = []
    bin_dir = tempfile.mkdtemp(prefix="kwe-spooler-")
    spooler = os.path.join(bin_dir, "lpr")
    with open(spooler, "w") as f:
        # All it is given is in `printed` once that exists; then it waits to be broken off.
        f.write("#!/bin/sh\ncat > printing && mv printing printed\nexec sleep 60\n")
    os.chmod(spooler, 0o755)
    with TmuxSession(extended_keys="on") as session:
        path = os.path.join(session.directory, "list.txt")
        with open(path, "w", newline="") as f:
            f.write(START)
        session.start("PATH=%s:$PATH %s list.txt; echo ended-$?" % (bin_dir, kwe))
        session.wait_for_text("list.txt")
        session.send("C-p")
        session.wait_for_text("Print file or block? (f/b): ")
        session.send("f")
        counter = "Printing line 4       of 4       Press Control-Break to cancel."
        try:
            session.wait_for(lambda: session.rows()[23].startswith(counter), 10,
                             "the print counter")
        except AssertionError as problem:
            failures.append(str(problem))
        printed = os.path.join(session.directory, "printed")
        try:
            session.wait_for(lambda: os.path.exists(printed), 20, "the spooler to take the text")
        except AssertionError as problem:
            failures.append(str(problem).split("\n")[0])
        session.send("C-c")  # Control-Break: the spooler is ended, the row comes back
        try:
            session.wait_for(lambda: "Printing" not in session.rows()[23], 10,
                             "the print to end at the break")
        except AssertionError as problem:
            failures.append(str(problem))
        got = b""
        if os.path.exists(printed):
            with open(printed, "rb") as f:
                got = f.read()
        if got != START.replace("\n", "\r\n").encode():
            failures.append("the spooler got %r" % got)
        session.send("F3")
        session.wait_for(lambda: "ended-0" in session.capture(), 20, "kwe to end")
    shutil.rmtree(bin_dir, ignore_errors=True)
    return failures


def main():
    kwe = sys.argv[1]
    failures = edit(kwe) + print_and_break(kwe)
    for f in failures:
        print("FAIL", f)
    print("blocks session: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
