#!/usr/bin/env python3
"""FormatParagraph through the real kwe on random paragraphs (words, runs of blanks, full
stops, leading and trailing blanks), with right margins from 10 to 72, justification and
trailing-blank trimming on or off. Every formatted line but the paragraph's last fits the
margin unless it is one word, holds no run of blanks but the two after a full stop when not
justified, and ends exactly at the margin when justified.

usage: format_every_line.py KWE [CASES]"""
import os
import random
import re
import subprocess
import sys
import tempfile


def paragraph(rnd, right):
    lines = []
    for _ in range(rnd.randint(1, 6)):
        words = [rnd.choice("abcdefgh") * rnd.randint(1, min(12, right // 2)) +
                 rnd.choice(["", "", "."]) for _ in range(rnd.randint(1, 10))]
        line = " " * rnd.choice([0, 0, 3]) + "".join(
            w + " " * rnd.choice([1, 1, 2, 3]) for w in words)
        lines.append(line.rstrip(" ") if rnd.random() < 0.5 else line)
    return "\n".join(lines) + "\n"


def problems(lines, right, justify):
    found = []
    for i, line in enumerate(lines):
        last = i == len(lines) - 1
        text = line.rstrip(" ")
        several = len(text.split()) > 1
        if several and len(text) > right + 1:
            found.append("line %d is longer than the margin: %r" % (i + 1, line))
        if last or not several:
            continue
        if justify and len(text) != right + 1:
            found.append("line %d is not justified: %r" % (i + 1, line))
        if not justify and any(m.group(1) != "." or len(m.group(2)) > 2
                               for m in re.finditer(r"(\S)( {2,})", text.strip())):
            found.append("line %d keeps a run of blanks: %r" % (i + 1, line))
    return found


def main():
    kwe = os.path.abspath(sys.argv[1])
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    failures = []
    for seed in range(cases):
        rnd = random.Random(seed)
        right = rnd.choice([9, 19, 30, 71])
        justify = rnd.random() < 0.5
        trim = rnd.random() < 0.5
        text = paragraph(rnd, right)
        keys = "%sc+f12 \"%s\" \"%d\" enter f11 s+f2 f3" % ("" if trim else "a+f8 ",
                                                          "y" if justify else "n", right + 1)
        with tempfile.TemporaryDirectory(prefix="kwe-format-") as work:
            with open(os.path.join(work, "a.txt"), "w") as f:
                f.write(text)
            with open(os.path.join(work, "keys"), "w") as f:
                f.write(keys + "\n")
            run = subprocess.run([kwe, "--keys=keys", "--screen=screen", "a.txt"], cwd=work,
                                 capture_output=True, timeout=60)
            with open(os.path.join(work, "a.txt")) as f:
                lines = f.read().split("\n")[:-1]
        found = problems(lines, right, justify)
        if run.returncode != 0:
            found.append("kwe exited with %d" % run.returncode)
        if found:
            failures.append("seed %d (right margin %d, justify %s, trim %s) on %r:\n  %s"
                            % (seed, right + 1, justify, trim, text, "\n  ".join(found)))
    for f in failures[:10]:
        print("FAIL", f)
    print("format every line: %d of %d cases failed" % (len(failures), cases))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
