#!/usr/bin/env python3
"""CPU time of typing and of painting on lines of UTF-8 text against lines of ASCII, on the
real kwe run headless (keys from a key script, no terminal).

usage: bench/utf8_line_cost.py [options] [NAME=]KWE ...

Three files of KEYS + 1,000 lines of 60 cells each: ASCII read as code page 437 (the floor:
a byte a column, as before UTF-8), the same ASCII read as UTF-8, and UTF-8 text of accented
letters, CJK characters and emoji (about 40 characters, 110 bytes a line). On each, three
key scripts: no keys (start, load, quit: taken off the others), "typing" (the cursor to the
middle of line 1, then a character typed and taken back with BackSpace, KEYS keys: each
repaints the cursor line) and "paint" (KEYS LineDown keys, all but the first screenful
scrolling the window one line and painting the rows that come in). Each figure is user +
system CPU time per key, over --runs rounds interleaved (every kwe, file and script once a
round, after one round untimed); it prints the median and the smallest.
"""
import argparse
import os
import random
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scroll_cost import cpu_seconds  # noqa: E402


def ascii_line(rng, cells=60):
    line = ""
    while len(line) < cells:
        line += "".join(rng.choice("abcdefghijklmnopqrstuvwxyz")
                        for _ in range(rng.randint(2, 10))) + " "
    return line[:cells]


def utf8_line(rng, cells=60):
    # (text, cells): letters with accents, CJK, an emoji now and then, blanks between words.
    pieces = [("é", 1), ("ü", 1), ("ß", 1), ("e\u0301", 1), ("中", 2), ("語", 2), ("😀", 2),
              ("a", 1), ("ж", 1)]
    line, used = "", 0
    while used < cells:
        text, width = rng.choice(pieces)
        if rng.random() < 0.15:
            text, width = " ", 1
        if used + width > cells:
            text, width = " ", 1
        line += text
        used += width
    return line


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kwe", nargs="+", help="[NAME=]path of a kwe to measure")
    parser.add_argument("--runs", type=int, default=7, help="timed rounds (7)")
    parser.add_argument("--keys", type=int, default=50000, help="keys a script (50000)")
    args = parser.parse_args()

    work = tempfile.mkdtemp()
    try:
        rng = random.Random(1)
        count = args.keys + 1000
        with open(os.path.join(work, "ascii.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(ascii_line(rng) for _ in range(count)) + "\n")
        with open(os.path.join(work, "utf8.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(utf8_line(rng) for _ in range(count)) + "\n")
        files = {
            "ASCII, code page 437": ("ascii.txt", "--encoding=cp437", "x"),
            "ASCII, UTF-8": ("ascii.txt", "--encoding=utf8", "x"),
            "UTF-8 text": ("utf8.txt", "--encoding=utf8", "é"),
        }
        for label, (_, _, typed) in files.items():
            name = "typing-" + ("x" if typed == "x" else "e")
            with open(os.path.join(work, name + ".keys"), "w", encoding="utf-8") as f:
                f.write(" ".join(["right"] * 30) + " " +
                        " ".join([f'"{typed}" backspace'] * (args.keys // 2)) + "\n")
        with open(os.path.join(work, "paint.keys"), "w") as f:
            f.write(" ".join(["down"] * args.keys) + "\n")
        with open(os.path.join(work, "none.keys"), "w") as f:
            f.write("\n")
        kwes = []
        for named in args.kwe:
            name, _, path = named.rpartition("=")
            kwes.append((name or path, os.path.abspath(path)))

        def script(label, what):
            if what == "typing":
                return "typing-" + ("x" if files[label][2] == "x" else "e")
            return what

        def run(path, label, what):
            name, option, _ = files[label]
            return cpu_seconds([path, option, f"--keys={script(label, what)}.keys", name], work)

        whats = ("none", "typing", "paint")
        times = {(k, f, w): [] for k, _ in kwes for f in files for w in whats}
        for round_number in range(args.runs + 1):
            for kwe_label, path in kwes:
                for label in files:
                    for what in whats:
                        t = run(path, label, what)
                        if round_number > 0:
                            times[(kwe_label, label, what)].append(t)

        print(f"CPU per key, headless, {args.keys} keys a run, {args.runs} runs: median, min (us)")
        for kwe_label, _ in kwes:
            for label in files:
                base = times[(kwe_label, label, "none")]
                for what in ("typing", "paint"):
                    per = [(t - b) / args.keys * 1e6
                           for t, b in zip(times[(kwe_label, label, what)], base)]
                    shown = "type + BackSpace" if what == "typing" else "LineDown, scrolling"
                    print(f"{kwe_label:12s} {label:22s} {shown:20s} "
                          f"{statistics.median(per):7.2f} {min(per):7.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
