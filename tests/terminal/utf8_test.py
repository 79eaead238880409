#!/usr/bin/env python3
"""UTF-8 text in a real terminal with a UTF-8 locale: characters typed and pasted (bracketed)
are saved as exactly those characters and shown as themselves, CharRight steps over each one
whole and the header's column readout follows the cursor's cell, a find for a typed ß lands on
it, and a box over a column of CJK text is cut at character boundaries."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession, run_session_test  # noqa: E402

CHARACTERS = "éß€中😀"
# The cells each of CHARACTERS takes on the screen.
WIDTHS = [1, 1, 1, 2, 2]

# The box covers cells 2 and 3 of lines 1 to 3: a wide character on each of the first two
# lines, two narrow ones on the third. Its corners: CharRight once on line 1 (over 中), then
# two lines down (cell 2, c) and CharRight (cell 3, d).
BOX_START = "中文字\n日本語\nabcd字\n"
BOX_WANT = "中字\n日語\nab字\n"


def settle():
    time.sleep(0.05)


def column_readout(session):
    """The header's "line:column" readout, as (line, column)."""
    found = re.search(r"(\d+):(\d+)\s*$", session.rows()[0])
    return (int(found.group(1)), int(found.group(2))) if found else None


def cursor_x(session):
    return int(session.display("#{cursor_x}"))


def expect(session, what, test, failures, timeout=10):
    try:
        session.wait_for(test, timeout, what)
        return True
    except AssertionError as problem:
        failures.append(str(problem))
        return False


def quit_saved(session, failures):
    session.send("S-F2")
    settle()
    session.send("F3")
    expect(session, "kwe to end", lambda: "ended-0" in session.capture(), failures, 20)


def typed_and_pasted(kwe, extended_keys):
    failures = []
    line = CHARACTERS * 2 + "end"
    with TmuxSession(extended_keys=extended_keys) as session:
        path = os.path.join(session.directory, "chars.txt")
        with open(path, "w", newline="") as f:
            f.write("end\n")
        session.start("%s chars.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.tmux("send-keys", "-l", CHARACTERS)
        session.wait_until_idle()
        session.tmux("set-buffer", "-b", "clip", CHARACTERS)
        session.tmux("paste-buffer", "-p", "-b", "clip")
        session.wait_until_idle()
        expect(session, "the characters shown as themselves",
               lambda: session.rows()[2].rstrip() == line, failures)

        # Home, then CharRight once per character: one character a step, the readout one
        # more than the cursor's cell.
        session.send("Home")
        session.wait_until_idle()
        cells = 0
        for step, width in enumerate(WIDTHS * 2 + [1, 1, 1]):
            cells += width
            session.send("Right")
            session.wait_until_idle()
            got = (cursor_x(session), column_readout(session))
            if got != (cells, (1, cells + 1)):
                failures.append("extended keys %s: after %d CharRight the cursor is in cell %d "
                                "and the header reads %s, expected cell %d and 1:%d"
                                % (extended_keys, step + 1, got[0], got[1], cells, cells + 1))
                break
        quit_saved(session, failures)
        with open(path, "rb") as f:
            saved = f.read()
        try:
            text = saved.decode("utf-8")
        except UnicodeDecodeError as problem:
            failures.append("extended keys %s: the file is not UTF-8 (%s): %r"
                            % (extended_keys, problem, saved))
        else:
            if text != line + "\n":
                failures.append("extended keys %s: file holds %r, expected %r"
                                % (extended_keys, text, line + "\n"))
    return failures


def find_and_box(kwe, extended_keys):
    failures = []
    with TmuxSession(extended_keys=extended_keys) as session:
        with open(os.path.join(session.directory, "words.txt"), "w", newline="") as f:
            f.write("Größe Straße\n")
        box_path = os.path.join(session.directory, "box.txt")
        with open(box_path, "w", newline="") as f:
            f.write(BOX_START)

        session.start("%s words.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.send("S-F5")
        expect(session, "the find prompt", lambda: "String to find:" in session.capture(),
               failures)
        session.type_line("ß")
        # "Größe": the ß after G, r and ö stands in cell 3 (column 4); as bytes it would be 5.
        if not expect(session, "the cursor on the first ß",
                      lambda: column_readout(session) == (1, 4) and cursor_x(session) == 3,
                      failures):
            session.send("Escape")  # a "not found" warning waits for a key
            settle()
        session.send("F3")
        expect(session, "kwe to end", lambda: "ended-0" in session.capture(), failures, 20)

        session.type_line("clear; %s box.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        for keys in [("Right", "C-b"), ("Down", "Down", "Right", "C-b"), ("C-x",)]:
            session.send(*keys)
            session.wait_until_idle()
        expect(session, "the box cut from the screen",
               lambda: [r.rstrip() for r in session.rows()[2:5]] == BOX_WANT.split("\n")[:3],
               failures)
        quit_saved(session, failures)
        with open(box_path, "rb") as f:
            saved = f.read()
        if saved != BOX_WANT.encode():
            failures.append("extended keys %s: box.txt holds %r, expected %r"
                            % (extended_keys, saved.decode("utf-8", "replace"), BOX_WANT))
    return failures


def run(kwe, extended_keys):
    failures = []
    for part in (typed_and_pasted, find_and_box):
        try:
            failures += part(kwe, extended_keys)
        except AssertionError as problem:  # kwe never idle again, or never ended
            failures.append("extended keys %s, %s: %s" % (extended_keys, part.__name__, problem))
    return failures


if __name__ == "__main__":
    run_session_test(run, "utf8")
