#!/usr/bin/env python3
"""Search-and-seize from the command line over lists holding what is not a regular file: a
FIFO whose writer never writes, a device, a directory. Each is passed over unread, and the
search goes on to the file that holds the string: z.txt opens with the cursor on it.

Usage: seize_special_files.py KWE
"""
import os
import subprocess
import sys
import tempfile

CASES = [
    # name, the list after the string
    ("a FIFO with a silent writer", ["a.txt", "fifo", "z.txt"]),
    ("a FIFO among a wild card's matches", ["*.txt"]),
    ("a device", ["a.txt", "/dev/zero", "z.txt"]),
    ("a directory", ["a.txt", "dir", "z.txt"]),
]


def run(work, names):
    with open(os.path.join(work, "keys"), "w", encoding="utf-8") as f:
        f.write("\n")
    screen = os.path.join(work, "screen")
    if os.path.exists(screen):
        os.unlink(screen)
    try:
        result = subprocess.run([KWE, "--keys=keys", "--screen=screen", "/f", "needle"] + names,
                                cwd=work, capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        return None, []
    lines = open(screen, encoding="utf-8").read().split("\n") if os.path.exists(screen) else []
    return result.returncode, lines


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="kwe-seize-") as work:
        with open(os.path.join(work, "a.txt"), "w") as f:
            f.write("one\ntwo\n")
        with open(os.path.join(work, "z.txt"), "w") as f:
            f.write("first\nthe needle\n")
        os.mkdir(os.path.join(work, "dir"))
        for fifo in ("fifo", "m.txt"):
            os.mkfifo(os.path.join(work, fifo))
        # Held open for writing and never written: a read of it waits for ever.
        writers = [os.open(os.path.join(work, fifo), os.O_RDWR) for fifo in ("fifo", "m.txt")]
        try:
            for name, names in CASES:
                status, lines = run(work, names)
                if status is None:
                    failures.append("%s: kwe still waits after 10 s" % name)
                    continue
                header = lines[0] if lines else ""
                cursor = lines[50] if len(lines) > 50 else ""
                if status != 0 or "z.txt" not in header or not header.rstrip().endswith("2:5"):
                    failures.append("%s: status %s, header %r, %s" % (name, status, header,
                                                                      cursor))
        finally:
            for fd in writers:
                os.close(fd)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    KWE = sys.argv[1]
    sys.exit(main())
