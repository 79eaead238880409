#!/usr/bin/env python3
"""The shipped keys of the mode toggles and the undo commands, sent by tmux with extended
keys on, reach their commands: each row is the keys, then the screen row, column and text
that must show (the status line is row 24, the header row 0, the ruler row 1)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402

START = "alpha\r\n\tbeta\r\ngamma\r\n"

CASES = [  # keys, (row, col, text), what
    (["IC"], (24, 79, "o"), "Ins: ToggleOverWrite"),
    (["IC"], (24, 79, "i"), "Ins again"),
    (["M-Tab"], (24, 27, "F"), "a+tab: ToggleSmartTabs"),
    (["M-Tab"], (24, 27, "S"), "a+tab again"),
    # tmux sends its C-i as Tab: Ctrl+i as a terminal with modifyOtherKeys sends it.
    (b"\x1b[27;5;105~", (24, 32, "      "), "c+i: ToggleIndent"),
    (b"\x1b[27;5;105~", (24, 32, "Indent"), "c+i again"),
    (["C-_"], (24, 54, "FW"), "c+_: ToggleWordWrap"),
    (["C-_"], (24, 54, "DW"), "c+_ twice"),
    (["C-_"], (24, 54, "  "), "c+_ three times"),
    (["C-^"], (24, 28, "I"), "c+^: ToggleTabInflate"),
    (["C-^"], (24, 28, "D"), "c+^ again"),
    (["M-F8"], (24, 66, " "), "a+f8: ToggleTrailing"),
    (["M-F8"], (24, 66, "T"), "a+f8 again"),
    (["C-z"], (24, 77, "Z"), "c+z: ToggleZ"),
    (["C-z"], (24, 77, " "), "c+z again"),
    (["M-`"], (24, 48, "Sync"), "a+~: ToggleSync"),
    (["M-`"], (24, 48, "    "), "a+~ again"),
    (["M-F9"], (0, 56, "lf  "), "a+f9: ToggleCRLF"),
    (["M-F9", "M-F9"], (0, 56, "crlf"), "a+f9 round the three line ends"),
    (["M-F12"], (1, 0, "alpha"), "a+f12: ToggleRuler off"),
    (["M-F12"], (2, 0, "alpha"), "a+f12: the ruler back"),
    (["X", "Y", "Escape"], (2, 0, "alpha "), "Esc: AbortCommand"),
    (["X", "Y", "C-r"], (2, 0, "alpha "), "c+r: UndoLine"),
    (["C-d"], (2, 1, "beta"), "c+d deletes the first line"),  # a tab, not inflated, before
    (["C-y"], (2, 0, "alpha "), "c+y: UndoDelete"),
]


def run(kwe):
    failures = []
    with TmuxSession(extended_keys="on") as session:
        with open(os.path.join(session.directory, "m.txt"), "w", newline="") as f:
            f.write(START)
        session.start("%s m.txt; echo ended-$?" % kwe)
        session.wait_for_text("m.txt")
        for keys, (row, col, text), what in CASES:
            if isinstance(keys, bytes):
                session.send_hex(keys)
            else:
                session.send(*keys)
            try:
                session.wait_for(lambda: session.rows()[row][col:col + len(text)] == text, 5,
                                 "%s: row %d col %d to show %r" % (what, row, col, text))
            except AssertionError as problem:
                failures.append(str(problem))
        session.send("F3")  # Quit: the changes are abandoned
        session.wait_for_text("Abandon changes")
        session.send("y")
        session.wait_for(lambda: "ended-" in session.capture(), 20, "kwe to end")
    return failures


def main():
    failures = run(sys.argv[1])
    for f in failures:
        print("FAIL", f)
    print("mode keys: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
