#!/usr/bin/env python3
"""The command line's binary options: which record length each one gives.

A file of 200 bytes is opened with each option; the end-of-file marker shows how many
records it was cut into (the header is row 0, the ruler row 1, records from row 2)."""
import os
import subprocess
import sys
import tempfile

# A home of the test's own: no settings file of the user running the tests is read.
_HOME = tempfile.TemporaryDirectory(prefix="kwe-home-")
os.environ["HOME"] = _HOME.name
os.environ["XDG_CONFIG_HOME"] = os.path.join(_HOME.name, ".config")
os.environ["XDG_STATE_HOME"] = os.path.join(_HOME.name, ".local", "state")

CASES = [  # option, records of a 200-byte file
    ("/B64", 4),
    ("/b", 4),      # no number: 64
    ("/B0", 4),     # not above 0: 64
    ("/B-5", 4),
    ("/B1040", 4),  # not below 1040: 64
    ("/B1039", 4),  # accepted, but the loader takes 64 for lengths above 1024
    ("/B512", 1),
    ("/B80", 3),
    ("-b80", 3),    # '-' works like '/'
    ("/B1", 200),   # one byte a record: the screen shows the first rows only
]


def main():
    kwe = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="kwe-options-") as work:
        with open(os.path.join(work, "data.bin"), "wb") as f:
            f.write(bytes(range(65, 65 + 20)) * 10)
        with open(os.path.join(work, "keys"), "w") as f:
            f.write("; nothing: show the file and end\n")
        for option, records in CASES:
            screen = os.path.join(work, "screen")
            run = subprocess.run([kwe, "--keys=keys", "--screen=screen", option, "data.bin"],
                                 cwd=work, capture_output=True)
            rows = open(screen, encoding="utf-8").read().split("\n")[:25]
            marker = next((i for i, r in enumerate(rows) if "End of File" in r), None)
            want = 2 + records if 2 + records <= 23 else None
            if run.returncode != 0 or marker != want:
                failures.append("%s: status %d, end-of-file marker on row %s, expected %s"
                                % (option, run.returncode, marker, want))
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
