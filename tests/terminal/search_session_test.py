#!/usr/bin/env python3
"""Find, a prompted replace and a window diff typed with their real keys in a terminal:
S-F5, C-F5, M-F10 and F10. Checked by the screen and by the file written."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession, run_session_test  # noqa: E402

START = "one beta two\nbeta three\nfour\n"
# The replace starts after the found "beta" on line 1: line 2 first, then line 1 after the
# wrap question; under the default search case the new "BETA" of line 2 ends the run.
WANT = "one BETA two\nBETA three\nfour\n"


def settle():
    time.sleep(0.05)


def expect(session, what, test, failures):
    try:
        session.wait_for(test, 10, what)
    except AssertionError as problem:
        failures.append(str(problem))


def run(kwe, extended_keys):
    failures = []
    with TmuxSession(extended_keys=extended_keys) as session:
        path = os.path.join(session.directory, "words.txt")
        with open(path, "w", newline="") as f:
            f.write(START)
        session.start("%s words.txt; echo ended-$?" % kwe)
        session.wait_for_text("words.txt")

        session.send("S-F5")
        expect(session, "the find prompt", lambda: "String to find:" in session.capture(),
               failures)
        session.type_line("beta")
        expect(session, "the cursor on line 1 column 5",
               lambda: session.rows()[0].rstrip().endswith("1:5"), failures)

        session.send("C-F5")
        expect(session, "the direction question", lambda: "(F)orwand" in session.capture(),
               failures)
        session.send("f")
        expect(session, "the find prompt", lambda: "String to find:" in session.capture(),
               failures)
        session.type_line("beta")
        expect(session, "the replacement prompt", lambda: "Replacement:" in session.capture(),
               failures)
        session.type_line("BETA")
        expect(session, "the options question", lambda: "(N)o prompt" in session.capture(),
               failures)
        session.send("p")
        for answer in ("r", "c", "r"):
            question = "(R)eplace" if answer == "r" else "Search has wrapped."
            expect(session, question, lambda q=question: q in session.capture(), failures)
            session.send(answer)
            settle()
        expect(session, "both lines replaced",
               lambda: session.rows()[2].startswith("one BETA two") and
               session.rows()[3].startswith("BETA three"), failures)

        session.send("S-F8")
        settle()
        session.send("M-F10")
        expect(session, "the first window prompt", lambda: "first window" in session.capture(),
               failures)
        session.type_line("1a")
        expect(session, "the next window prompt", lambda: "next window" in session.capture(),
               failures)
        session.type_line("1B")
        for question in ("leading spaces", "all space", "blank lines", "end of line"):
            expect(session, question, lambda q=question: q in session.capture(), failures)
            session.send("n")
        expect(session, "the start question", lambda: "(B)eginning" in session.capture(),
               failures)
        session.send("b")
        expect(session, "the end of the diff", lambda: "Diffed until EOF(s)." in
               session.capture(), failures)
        session.send("x")
        settle()
        session.send("F10")
        expect(session, "RepeatDiff's end", lambda: "Diffed until EOF(s)." in session.capture(),
               failures)
        session.send("x")
        settle()

        session.send("S-F2")
        settle()
        session.send("F3")
        settle()
        session.send("F3")
        expect(session, "kwe to end", lambda: "ended-0" in session.capture(), failures)
        with open(path, newline="") as f:
            got = f.read()
        if got != WANT:
            failures.append("file holds %r, expected %r" % (got, WANT))
    return failures


if __name__ == "__main__":
    run_session_test(run, "search session")
