#!/usr/bin/env python3
"""Keystroke macros from a real keyboard: record typing and a move with Alt+F3 on Alt+F, play
it with Alt+F; then a runaway macro (a toggle and its own key) stops on Ctrl+C within a
second, and the editor still takes keys."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def run(kwe, extended_keys):
    failures = []

    def expect_row(session, row, text, timeout=10):
        try:
            session.wait_for(lambda: session.rows()[row].startswith(text), timeout,
                             "row %d to start with %r" % (row, text))
        except AssertionError as problem:
            failures.append("extended keys %s: %s" % (extended_keys, problem))

    with TmuxSession(extended_keys=extended_keys) as session:
        path = os.path.join(session.directory, "notes.txt")
        with open(path, "w", newline="") as f:
            f.write("one\ntwo\nthree\nfour\n")
        session.start("%s notes.txt; echo ended-$?" % kwe)
        session.wait_for_text("notes.txt")
        session.send("M-F3")
        session.wait_for_text("Press the key that will play back this recording")
        session.send("M-f")
        session.wait_for_text("Recording")
        session.send("-", "Down", "Home", "M-F3")
        expect_row(session, 2, "-one")
        session.wait_for(lambda: "Recording" not in session.capture(), 5, "the recording to end")
        session.send("M-f")
        expect_row(session, 3, "-two")
        session.send("M-f")
        expect_row(session, 4, "-three")

        # A toggle (trailing blanks: nothing else depends on it) and the macro's own key: it
        # repeats until it is broken. While it runs, a key typed waits.
        session.send("M-F3")
        session.wait_for_text("Press the key that will play back this recording")
        session.send("M-b")
        session.send("M-F8", "M-b", "M-F3")
        session.wait_for(lambda: "Recording" not in session.capture(), 5, "the recording to end")
        session.send("M-b", "+")
        time.sleep(0.5)
        if not session.rows()[5].startswith("four"):
            failures.append("extended keys %s: a key was taken while the macro ran:\n%s"
                            % (extended_keys, session.capture()))
        started = time.monotonic()
        session.send("C-c")
        expect_row(session, 5, "+four", timeout=5)
        if time.monotonic() - started > 1.0:
            failures.append("extended keys %s: Ctrl+C took %.2f s to stop the macro"
                            % (extended_keys, time.monotonic() - started))
        session.send("F3")
        session.wait_for_text("Abandon changes?")
        session.send("y")
        session.wait_for(lambda: "ended-0" in session.capture(), 20, "kwe to end")
    return failures


def main():
    kwe = sys.argv[1]
    failures = run(kwe, "off") + run(kwe, "on")
    for f in failures:
        print("FAIL", f)
    print("macro session: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
