#!/usr/bin/env python3
"""Bytes the terminal gets from the real kwe on a pseudo-terminal, at a terminal size: a
typed character, a LineDown that moves the cursor, a LineDown that scrolls the window; and
what a resize costs: the bytes of its repaint and the time from the resize to the end of
the repaint. Figures are the median and the minimum of the runs.

usage: terminal_size.py KWE [COLSxROWS ...]   (default: 80x25 200x50 300x100)
"""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

QUIET = 0.05  # a frame is over once the output pauses this long


def set_size(fd, columns, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class Session:
    def __init__(self, kwe, path, columns, rows):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm-256color"
            os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
            os.environ.pop("COLORTERM", None)
            os.execv(kwe, [kwe, path])
        set_size(self.fd, columns, rows)
        # The start-up queries: answer the last (device attributes) at once.
        self.read_until(lambda out: b"\x1b[c" in out)
        os.write(self.fd, b"\x1b[?1;2c")
        self.frame()

    def read_until(self, done, timeout=10):
        out = b""
        deadline = time.monotonic() + timeout
        while not done(out) and time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                out += os.read(self.fd, 1 << 16)
        return out

    def frame(self):
        """Everything the terminal gets until the output pauses; the time of its last byte."""
        out = b""
        last = time.monotonic()
        while True:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                return out, last
            out += os.read(self.fd, 1 << 16)
            last = time.monotonic()

    def key(self, data):
        os.write(self.fd, data)
        return len(self.frame()[0])

    def resize(self, columns, rows):
        start = time.monotonic()
        set_size(self.fd, columns, rows)  # the kernel sends SIGWINCH to kwe
        out, last = self.frame()
        return len(out), (last - start) * 1000

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def figures(values):
    return "%9.1f %9.1f" % (statistics.median(values), min(values))


def measure(kwe, path, columns, rows):
    s = Session(kwe, path, columns, rows)
    down, right = b"\x1b[B", b"\x1b[C"
    for _ in range(5):
        s.key(down)
    for _ in range(20):
        s.key(right)
    typed = [s.key(b"abcdefghijklmnopqrstuvwxyz"[i % 26:i % 26 + 1]) for i in range(60)]
    moved = []
    for _ in range(4):
        moved += [s.key(down) for _ in range(min(10, rows - 10))]
        for _ in range(min(10, rows - 10)):
            s.key(b"\x1b[A")
    for _ in range(rows):
        s.key(down)  # to the bottom row
    scrolled = [s.key(down) for _ in range(60)]
    resize_bytes, resize_ms = [], []
    for i in range(10):
        # To a size one column narrower and back: each a repaint of the whole screen.
        b, ms = s.resize(columns - 1 if i % 2 == 0 else columns, rows)
        resize_bytes.append(b)
        resize_ms.append(ms)
    s.close()
    return typed, moved, scrolled, resize_bytes, resize_ms


def main():
    kwe = os.path.abspath(sys.argv[1])
    sizes = sys.argv[2:] or ["80x25", "200x50", "300x100"]
    with tempfile.TemporaryDirectory(prefix="kwe-size-bench-") as work:
        path = os.path.join(work, "text.txt")
        with open(path, "w") as f:
            for n in range(5000):
                f.write(("line %d " % n + "lorem ipsum dolor sit amet " * 12)[:60 + n % 150]
                        + "\n")
        print("%-8s %-19s %-19s %-19s %-19s %-19s" % (
            "size", "typed (med, min)", "LineDown", "scrolled", "resize bytes",
            "resize ms"))
        for size in sizes:
            columns, rows = (int(v) for v in size.split("x"))
            typed, moved, scrolled, rb, rms = measure(kwe, path, columns, rows)
            print("%-8s %s %s %s %s %s" % (size, figures(typed), figures(moved),
                                            figures(scrolled), figures(rb), figures(rms)))
        print("goals: typed 50, LineDown 170, scrolled 170 bytes; a resize one full repaint")


if __name__ == "__main__":
    main()
