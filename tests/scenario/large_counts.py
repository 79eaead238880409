#!/usr/bin/env python3
"""Counts too large for their fields, through the real kwe: 3,001 open files and windows on
the status line, and a byte offset of 12,345,678 in a binary file's header. Each is shown in a
form that fits (3K, 12.3M) and never runs into the next field.

usage: large_counts.py KWE"""
import os
import re
import subprocess
import sys
import tempfile


def run(kwe, work, keys, args):
    with open(os.path.join(work, "keys"), "w") as f:
        f.write(keys + "\n")
    screen = os.path.join(work, "screen")
    result = subprocess.run([kwe, "--keys=keys", "--screen=screen"] + args, cwd=work,
                            capture_output=True, timeout=120)
    rows = open(screen, encoding="utf-8").read().split("\n")[:25]
    return result.returncode, rows


def main():
    kwe = os.path.abspath(sys.argv[1])
    failures = []
    # name, files to make, keys, arguments, (row, pattern) the screen must show
    cases = [
        ("3001 files", lambda work: [open(os.path.join(work, "f%04d.txt" % i), "w").write("x\n")
                                     for i in range(1, 3002)],
         " ".join(["a+f4"] * 3000), ["*.txt"],
         [(24, r"^ F=3K W=3K +m="),  # the counts end before the labels after them
          (0, r"^3001 f3001\.txt ")]),
        ("offset 12,345,678", lambda work: open(os.path.join(work, "big.bin"), "wb").write(
            b"\x00" * 12345678), "c+pgdn", ["/B64", "big.bin"],
         [(0, r" BIN  12\.3M +\d+:1$")]),
    ]
    for name, make, keys, args, checks in cases:
        with tempfile.TemporaryDirectory(prefix="kwe-counts-") as work:
            make(work)
            status, rows = run(kwe, work, keys, args)
            if status != 0:
                failures.append("%s: kwe exited with %d" % (name, status))
            for row, pattern in checks:
                if not re.search(pattern, rows[row]):
                    failures.append("%s: row %d is %r, lacks /%s/" % (name, row, rows[row],
                                                                      pattern))
    for f in failures:
        print("FAIL", f)
    print("large counts: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
