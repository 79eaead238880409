#!/usr/bin/env python3
"""kwecfg's screens when the system fails (the fault shim preloaded): a key listing whose
create, write, sync or rename fails shows "Cannot open file." and leaves the old listing as
it was, with nothing left behind; F10 on a screen whose commit fails shows the commit
message on the bottom row and leaves the executable as it was.

usage: kwecfg_screen_faults_test.py KWE KWECFG SHIM
"""
import os
import shutil
import subprocess
import sys
import tempfile

KWE, KWECFG, SHIM = (os.path.abspath(p) for p in sys.argv[1:4])
ENOSPC, EIO = 28, 5
OLD = b"the old listing\n"
LISTING_FAILED = "Cannot open file.  Press any key to contine."
COMMIT_FAILED = "Cannot write executable file.  Press any key to continue."

# (fault rule, keys, what): the listing's temporary is .keys.txt.XXXXXX, the executable's
# .kwe.XXXXXX.
CASES = [
    ("open:.keys.txt.:%d" % ENOSPC, 'enter "2" f7 "keys.txt" enter "y"', "listing: create fails"),
    ("write:.keys.txt.:%d" % ENOSPC, 'enter "2" f7 "keys.txt" enter "y"', "listing: disk full"),
    ("fsync:.keys.txt.:%d" % EIO, 'enter "2" f7 "keys.txt" enter "y"', "listing: sync fails"),
    ("rename:.keys.txt.:%d" % EIO, 'enter "2" f7 "keys.txt" enter "y"', "listing: rename fails"),
    ("rename:.kwe.:%d" % EIO, 'enter "1" right f10', "colours: commit fails"),
    ("rename:.kwe.:%d" % EIO, 'enter "2" f5 enter f10', "keys: commit fails"),
    ("write:.kwe.:%d" % ENOSPC, 'enter "4" right f10', "modes: commit fails"),
]


def run_case(rule, keys):
    problems = []
    with tempfile.TemporaryDirectory(prefix="kwecfg-screen-faults-") as work:
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        shutil.copy2(KWE, os.path.join(bin_dir, "kwe"))
        shutil.copy2(KWECFG, os.path.join(bin_dir, "kwecfg"))
        fresh = open(os.path.join(bin_dir, "kwe"), "rb").read()
        with open(os.path.join(work, "keys.txt"), "wb") as f:
            f.write(OLD)
        with open(os.path.join(work, "keys"), "w") as f:
            f.write(keys + "\n")
        env = dict(os.environ, LD_PRELOAD=SHIM, KWE_FAULTS=rule,
                   ASAN_OPTIONS="verify_asan_link_order=0")
        env.pop("NO_COLOR", None)
        result = subprocess.run([os.path.join(bin_dir, "kwecfg"), "--keys=keys", "--screen=out"],
                                cwd=work, env=env, capture_output=True, timeout=60)
        if result.returncode != 0:
            problems.append(f"exit status {result.returncode}: {result.stderr!r}")
        rows = open(os.path.join(work, "out"), encoding="utf-8").read().splitlines()[:25]
        listing = "f7" in keys
        if listing and not any(LISTING_FAILED in row for row in rows):
            problems.append("no message on the screen:\n" + "\n".join(rows))
        if not listing and rows[24].rstrip() != COMMIT_FAILED:
            problems.append(f"bottom row {rows[24]!r}")
        if open(os.path.join(work, "keys.txt"), "rb").read() != OLD:
            problems.append("the old listing changed")
        if open(os.path.join(bin_dir, "kwe"), "rb").read() != fresh:
            problems.append("the executable changed")
        leftovers = sorted(set(os.listdir(work)) - {"bin", "keys", "keys.txt", "out"})
        leftovers += sorted(set(os.listdir(bin_dir)) - {"kwe", "kwecfg"})
        if leftovers:
            problems.append(f"left behind: {leftovers}")
    return problems


def main():
    failures = 0
    for rule, keys, what in CASES:
        problems = run_case(rule, keys)
        if problems:
            failures += 1
            print(f"FAIL {rule} ({what})")
            for p in problems:
                print("  " + p)
    print(f"{len(CASES) - failures} of {len(CASES)} fault cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
