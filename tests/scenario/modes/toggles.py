#!/usr/bin/env python3
"""The mode toggles from their shipped keys: each row gives the key, the readout it
refreshes (status-line or header text at a column) and one visible effect on the screen or
in the saved file (Save writes only a changed file). The file is a.txt; row 0 is its header, row 1 the ruler."""
import os
import subprocess
import sys
import tempfile

LONG = " ".join(["word"] * 15)  # 74 characters: passes the right margin of 71

CASES = [
    # name, file bytes, keys, (row, col, readout), check(screen rows, saved bytes)
    ("ToggleOverWrite", b"abc\r\n", 'ins "XY"', (24, 79, "o"),
     lambda rows, saved: rows[2].startswith("XYc ")),
    ("ToggleSmartTabs", b"int  x;\r\nab\r\n", 'a+tab down tab "Q"', (24, 27, "F"),
     lambda rows, saved: rows[3].startswith("        Qab")),
    ("ToggleIndent", b"   abc\r\n", "c+i end enter \"x\"", (24, 32, "      "),
     lambda rows, saved: rows[3].startswith("x ")),
    ("ToggleWordWrap", b"\r\n", 'c+_ "%s"' % LONG, (24, 54, "FW"),
     lambda rows, saved: rows[2].rstrip() == " ".join(["word"] * 14) and
     rows[3].startswith("word ")),
    ("ToggleCRLF", b"a\r\nb\r\n", 'a+f9 "x" s+f2', (0, 56, "lf  "),
     lambda rows, saved: saved == b"xa\nb\n"),
    ("ToggleTrailing", b"\r\n", '"ab  " a+f8 s+f2', (24, 66, " "),
     lambda rows, saved: saved == b"ab  \r\n"),
    ("ToggleZ", b"a\r\n", 'c+z "x" s+f2', (24, 77, "Z"),
     lambda rows, saved: saved == b"xa\r\n\x1a"),
    ("ToggleSync", b"a\r\n", "a+~", (24, 48, "Sync"),
     lambda rows, saved: True),
    ("ToggleRuler", b"one\r\ntwo\r\n", "a+f12", (1, 0, "one"),
     lambda rows, saved: rows[2].startswith("two ") and rows[25].startswith("cursor 1 ")),
    ("ToggleTabInflate", b"\tx\r\n", "c+^", (24, 28, "I"),
     lambda rows, saved: rows[2].startswith("        x ")),
    ("ToggleEol", b"ab\r\n", "a+f11", (2, 0, "ab"),
     lambda rows, saved: rows[2][2] != " "),
]


def run(work, data, keys):
    path = os.path.join(work, "a.txt")
    with open(path, "wb") as f:
        f.write(data)
    with open(os.path.join(work, "keys"), "w", encoding="utf-8") as f:
        f.write(keys + "\n")
    screen = os.path.join(work, "screen")
    status = subprocess.run([KWE, "--keys=keys", "--screen=screen", "a.txt"], cwd=work,
                            capture_output=True).returncode
    lines = open(screen, encoding="utf-8").read().split("\n")
    rows = lines[:25] + [lines[50]]
    with open(path, "rb") as f:
        return status, rows, f.read()


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="kwe-toggles-") as work:
        for name, data, keys, (row, col, readout), check in CASES:
            status, rows, saved = run(work, data, keys)
            shown = rows[row][col:col + len(readout)]
            if status != 0 or shown != readout or not check(rows, saved):
                failures.append("%s: status %d, row %d col %d shows %r (expected %r), "
                                "effect %s; saved %r\n%s" %
                                (name, status, row, col, shown, readout,
                                 "ok" if check(rows, saved) else "missing", saved,
                                 "\n".join(rows[:5] + rows[24:])))
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    KWE = os.path.abspath(sys.argv[1])
    main()
