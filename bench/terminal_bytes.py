#!/usr/bin/env python3
"""Bytes a terminal receives per command from the real kwe on a pseudo-terminal of 80 x 25,
status line, ruler and cursor line as they are, in 16 colours and in truecolor, with vim and
nano run the same way in the same run.

usage: bench/terminal_bytes.py [options] [NAME=]KWE ...

Each KWE (a path, optionally labelled: before=build/old/kwe) is run in both colour modes;
the peers (vim --clean, nano --ignorercfiles --constantshow) run once each in 16 colours,
when installed. Every session opens the same file of 5,000 lines of 60 characters and takes
the same keys, one at a time: each key is written, and the bytes that come back until the
output has been quiet for a while are its cost. The phases and what is counted:

  LineDown   Down from line 1 to line 16, the view still (Up back, not counted)
  typed      letters typed from column 21 of a line, 15 a line (the rest of the line moves)
  scrolled   Down on the bottom row: the view moves one line
  PgDn       PgDn, the view a page further

For each it prints the mean, the median and the smallest count over the keys of the phase,
and the CPU time the program took for each key (all of its threads, from /proc).
Sessions are interleaved round by round (--rounds). The terminal played here answers the
primary device attributes (DA1) and nothing else, unless --sync: then it also says it knows
synchronized updates (mode 2026). --dump PHASE prints that phase's frames with ESC as \\e.
"""
import argparse
import fcntl
import os
import pty
import random
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET_S = 0.03  # a frame has ended when nothing more came for this long
FIRST_BYTE_S = 0.5  # a key that brings nothing waits this long

GOALS = {"typed": 50, "LineDown": 170, "scrolled": 170, "PgDn": None}
PHASES = ["typed", "LineDown", "scrolled", "PgDn"]  # the order of the columns printed


def sixty_character_lines(count):
    """Words of random letters, so that no two screens of the file look alike."""
    rng = random.Random(1)
    lines = []
    for _ in range(count):
        line = ""
        while len(line) < 60:
            line += "".join(rng.choice("abcdefghijklmnopqrstuvwxyz")
                            for _ in range(rng.randint(2, 10))) + " "
        lines.append(line[:60])
    return lines


class Terminal:
    """The program on a pty; plays the few answers of a terminal that it asks for."""

    def __init__(self, argv, env, sync):
        self.sync = sync
        self.application_cursor = False  # DECCKM: cursor keys as SS3
        self.tail = b""
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.execve(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))

    def _note(self, chunk):
        seen = self.tail + chunk
        answers = b""
        if b"\x1b[c" in seen or b"\x1b[0c" in seen:
            answers += b"\x1b[?62;22c"  # DA1: a VT220-class terminal
        if b"\x1b[>c" in seen or b"\x1b[>0c" in seen:
            answers += b"\x1b[>41;379;0c"  # DA2
        if self.sync and b"\x1b[?2026$p" in seen:
            answers += b"\x1b[?2026;2$y"
        for on, off in ((b"\x1b[?1h", b"\x1b[?1l"),):
            at_on, at_off = seen.rfind(on), seen.rfind(off)
            if at_on > at_off:
                self.application_cursor = True
            elif at_off > at_on:
                self.application_cursor = False
        if answers:
            os.write(self.fd, answers)
        self.tail = seen[-16:]

    def read(self, first_wait, quiet=QUIET_S):
        """What comes until `quiet` seconds pass without output (the first byte may take
        `first_wait`)."""
        out = b""
        wait = first_wait
        while True:
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                return out
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return out
            if not chunk:
                return out
            self._note(chunk)
            out += chunk
            wait = quiet

    def settle(self):
        """Waits for the start-up screens to be drawn."""
        out = self.read(5.0, quiet=0.5)
        return out

    def key(self, name):
        csi_or_ss3 = b"\x1bO" if self.application_cursor else b"\x1b["
        keys = {"down": csi_or_ss3 + b"B", "up": csi_or_ss3 + b"A",
                "right": csi_or_ss3 + b"C", "home": csi_or_ss3 + b"H",
                "pgdn": b"\x1b[6~"}
        os.write(self.fd, keys.get(name, name.encode() if isinstance(name, str) else name))
        return self.read(FIRST_BYTE_S)

    def cpu_ns(self):
        """CPU time the program has used so far, all its threads, in nanoseconds."""
        total = 0
        try:
            for task in os.listdir(f"/proc/{self.pid}/task"):
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
        return total

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def visible(frame):
    return frame.decode("utf-8", "replace").replace("\x1b", "\\e").replace("\r", "\\r") \
        .replace("\n", "\\n")


def session(argv, env, sync, dump, label):
    """Runs the phases once; returns {phase: [bytes per key]} and {phase: [CPU ns per key]}."""
    term = Terminal(argv, env, sync)
    try:
        term.settle()
        if os.path.basename(argv[0]).startswith("vim"):
            term.key("i")  # every phase runs in insert mode, where the keys below work
        figures = {phase: [] for phase in PHASES}
        cpu = {phase: [] for phase in PHASES}

        def counted(phase, name):
            before = term.cpu_ns()
            frame = term.key(name)
            cpu[phase].append(term.cpu_ns() - before)
            figures[phase].append(len(frame))
            if dump == phase:
                print(f"{label} {phase} {len(frame):4d}: {visible(frame)}")

        for _ in range(4):
            for _ in range(15):
                counted("LineDown", "down")
            for _ in range(15):
                term.key("up")
        for _ in range(8):
            for _ in range(20):
                term.key("right")
            for c in range(15):
                counted("typed", "abcdefghijklmnopqrstuvwxyz"[c % 26])
            term.key("down")
            term.key("home")
        for _ in range(40):  # to the bottom row and beyond, whatever the window's height
            term.key("down")
        for _ in range(60):
            counted("scrolled", "down")
        for _ in range(20):
            counted("PgDn", "pgdn")
        return figures, cpu
    finally:
        term.close()


def summary(values):
    if not values:
        return "-"
    return f"{statistics.mean(values):6.1f} {statistics.median(values):6.1f} {min(values):5d}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kwe", nargs="+", help="[NAME=]path of a kwe to measure")
    parser.add_argument("--rounds", type=int, default=1, help="interleaved rounds (1)")
    parser.add_argument("--sync", action="store_true", help="the terminal knows mode 2026")
    parser.add_argument("--no-peers", action="store_true", help="measure kwe only")
    parser.add_argument("--dump", choices=PHASES, help="print this phase's frames")
    args = parser.parse_args()

    work = tempfile.mkdtemp()
    try:
        text = os.path.join(work, "sixty.txt")
        with open(text, "w") as f:
            f.write("\n".join(sixty_character_lines(5000)) + "\n")
        base_env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "NO_COLOR")}
        base_env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=work)
        truecolor_env = dict(base_env, COLORTERM="truecolor")

        runs = []  # (label, argv, env)
        for named in args.kwe:
            name, _, path = named.rpartition("=")
            path = os.path.abspath(path)
            name = name or path
            runs.append((f"{name}, 16 colours", [path, text], base_env))
            runs.append((f"{name}, truecolor", [path, text], truecolor_env))
        if not args.no_peers:
            vim, nano = shutil.which("vim"), shutil.which("nano")
            if vim:
                runs.append(("vim --clean, 16 colours", [vim, "--clean", text], base_env))
            if nano:
                runs.append(("nano -c, 16 colours",
                             [nano, "--ignorercfiles", "--constantshow", text], base_env))

        results = {label: {phase: [] for phase in PHASES} for label, _, _ in runs}
        cpu = {label: {phase: [] for phase in PHASES} for label, _, _ in runs}
        for _ in range(args.rounds):
            for label, argv, env in runs:
                copy = os.path.join(work, "copy.txt")  # a fresh file each session
                shutil.copyfile(text, copy)
                figures, used = session([argv[0]] + argv[1:-1] + [copy], env, args.sync,
                                        args.dump, label)
                for phase in PHASES:
                    results[label][phase] += figures[phase]
                    cpu[label][phase] += used[phase]
                for leftover in os.listdir(work):
                    if leftover not in ("sixty.txt",):
                        path = os.path.join(work, leftover)
                        if os.path.isfile(path):
                            os.remove(path)

        terminal = "DA1 and mode 2026" if args.sync else "DA1 only"
        print(f"bytes per key on a pty of {COLUMNS} x {ROWS} (the terminal answers {terminal}); "
              "mean, median, min")
        print(f"{'':34s}" + "".join(f"{phase:>21s}" for phase in PHASES))
        for label, _, _ in runs:
            print(f"{label:34s}" + "".join(f"{summary(results[label][p]):>21s}" for p in PHASES))
        print(f"{'goal (median, 16 colours)':34s}" +
              "".join(f"{(str(GOALS[p]) if GOALS[p] else '-'):>21s}" for p in PHASES))
        print("truecolor goal: at most 1.2 x the 16-colour figures")
        print()
        print("CPU per key of the whole program (reading the key, the command, the frame, "
              "writing it), us: median, min")
        print(f"{'':34s}" + "".join(f"{phase:>21s}" for phase in PHASES))
        for label, _, _ in runs:
            print(f"{label:34s}" + "".join(
                f"{statistics.median(cpu[label][p]) / 1e3:>14.1f} {min(cpu[label][p]) / 1e3:6.1f}"
                for p in PHASES))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
