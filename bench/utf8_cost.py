#!/usr/bin/env python3
"""Typing and paint cost on a line of UTF-8 text against an ASCII line of the same width, on
the real kwe on a pseudo-terminal of 80 x 25 in a UTF-8 locale.

usage: bench/utf8_cost.py [options] [NAME=]KWE ...

Each KWE opens files of --lines lines (5,000), all lines of one kind, 60 cells wide:

  ascii    letters and blanks
  accents  the same with about a third of the letters two or three bytes long (é, ß, €, ...)
  wide     30 CJK characters of two cells and three bytes each

and, with --big LINES, the same kinds again in files of that many lines (the cost of a key
must not grow with the file). Every session takes the same keys, one at a time: each key is
written, and what comes back until the output has been quiet for a while is its frame. The
phases and what is counted:

  typed     letters typed from the 21st character of a line, 15 a line, 8 lines (the rest of
            the line moves)
  typed é   the same with é
  CharRight 25 steps along a line from its start, 4 lines
  scrolled  Down on the bottom row: the view moves one line, a new line is painted

For each phase and file it prints the bytes of a key's frame, the CPU time kwe took for it
(all its threads, from /proc) and the time from the key to the frame's last byte: median and
minimum. Sessions are interleaved round by round (--rounds, 3), every kwe and file once a round.
Use a Release build.
"""
import argparse
import os
import random
import select
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bytes import QUIET_S, Terminal  # noqa: E402

PHASES = ["typed", "typed é", "CharRight", "scrolled"]
ACCENTED = "éèàüößçñ€âêîôû"


def lines_of(kind, count):
    rng = random.Random(1)
    out = []
    for _ in range(count):
        if kind == "wide":
            out.append("".join(chr(rng.randint(0x4E00, 0x62FF)) for _ in range(30)))
            continue
        line = ""
        while len(line) < 60:
            word = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz")
                           for _ in range(rng.randint(2, 10)))
            if kind == "accents":
                word = "".join(rng.choice(ACCENTED) if rng.random() < 0.33 else c for c in word)
            line += word + " "
        out.append(line[:60])
    return out


class TimedTerminal(Terminal):
    def timed_key(self, data):
        """Writes a key; returns its frame and the seconds from the key to the frame's last
        byte (0 when nothing came)."""
        start = time.monotonic()
        os.write(self.fd, data)
        out, last, wait = b"", start, 0.5
        while True:
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                return out, (last - start if out else 0.0)
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return out, last - start
            if not chunk:
                return out, last - start
            last = time.monotonic()
            self._note(chunk)
            out += chunk
            wait = QUIET_S


def session(argv, env):
    """Runs the phases once; returns {phase: [(bytes, cpu ns, seconds)]}."""
    term = TimedTerminal(argv, env, sync=False)
    try:
        term.settle()
        figures = {phase: [] for phase in PHASES}

        def arrow(name):
            prefix = b"\x1bO" if term.application_cursor else b"\x1b["
            return prefix + {"down": b"B", "right": b"C"}[name]

        def counted(phase, data):
            before = term.cpu_ns()
            frame, seconds = term.timed_key(data)
            figures[phase].append((len(frame), term.cpu_ns() - before, seconds))

        for phase, letters in (("typed", "abcdefghijklmno"), ("typed é", "é" * 15)):
            for _ in range(8):
                term.key("home")
                for _ in range(20):
                    term.key("right")
                for c in letters:
                    counted(phase, c.encode())
                term.key("down")
        for _ in range(4):
            term.key("home")
            for _ in range(25):
                counted("CharRight", arrow("right"))
            term.key("down")
        for _ in range(40):  # to the bottom row, whatever the window's height
            term.key("down")
        for _ in range(60):
            counted("scrolled", arrow("down"))
        return figures
    finally:
        term.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kwe", nargs="+", help="[NAME=]path of a kwe to measure")
    parser.add_argument("--rounds", type=int, default=3, help="interleaved rounds (3)")
    parser.add_argument("--lines", type=int, default=5000, help="lines of each file (5000)")
    parser.add_argument("--big", type=int, help="also files of this many lines")
    args = parser.parse_args()

    work = tempfile.mkdtemp()
    try:
        files = []  # (label, path)
        for count in [args.lines] + ([args.big] if args.big else []):
            for kind in ("ascii", "accents", "wide"):
                path = os.path.join(work, "%s-%d.txt" % (kind, count))
                with open(path, "w", encoding="utf-8") as f:
                    f.write("\n".join(lines_of(kind, count)) + "\n")
                files.append(("%s, %d lines" % (kind, count), path))
        env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "NO_COLOR")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=work)
        runs = []
        for named in args.kwe:
            name, _, path = named.rpartition("=")
            path = os.path.abspath(path)
            for label, text in files:
                runs.append(("%s, %s" % (name or os.path.basename(path), label), path, text))

        results = {label: {phase: [] for phase in PHASES} for label, _, _ in runs}
        copy = os.path.join(work, "copy.txt")
        for _ in range(args.rounds):
            for label, kwe, text in runs:
                shutil.copyfile(text, copy)  # a fresh file each session
                figures = session([kwe, copy], env)
                for phase in PHASES:
                    results[label][phase] += figures[phase]
                for leftover in os.listdir(work):
                    if leftover.startswith("copy.") and leftover != "copy.txt":
                        os.remove(os.path.join(work, leftover))

        print("per key on a pty of 80 x 25, UTF-8 locale, %d rounds: median / min" % args.rounds)
        for what, index, scale, unit in (("bytes of the frame", 0, 1, ""),
                                         ("CPU of kwe", 1, 1e-3, " us"),
                                         ("key to last byte", 2, 1e6, " us")):
            print("\n%s%s" % (what, unit))
            print("%-36s" % "" + "".join("%20s" % p for p in PHASES))
            for label, _, _ in runs:
                cells = []
                for phase in PHASES:
                    values = [v[index] * scale for v in results[label][phase]]
                    cells.append("%9.1f / %7.1f" % (statistics.median(values), min(values)))
                print("%-36s" % label + "".join("%20s" % c for c in cells))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
