#!/usr/bin/env python3
"""kwecfg's commit when the system fails: with the fault shim preloaded, a failing create,
write, sync or rename of the temporary file gives the message, leaves the executable byte
for byte as it was and leaves nothing behind; a later commit in the same run still works.

usage: kwecfg_faults_test.py KWE KWECFG SHIM
"""
import os
import shutil
import subprocess
import sys
import tempfile

KWE, KWECFG, SHIM = (os.path.abspath(p) for p in sys.argv[1:4])
FAILED = "Cannot write executable file.  Press any key to continue."
READ = "Configuration file read.  Press a key to continue :"
ENOSPC, EACCES, EIO = 28, 13, 5

# The temporary is bin/.kwe.XXXXXX: rules on ".kwe." touch it and not the executable.
CASES = [
    ("open:.kwe.:%d" % ENOSPC, "create fails: disk full"),
    ("open:.kwe.:%d" % EACCES, "create refused: no writing in place instead"),
    ("write:.kwe.:%d" % ENOSPC, "the disk is full"),
    ("fsync:.kwe.:%d" % EIO, "the sync fails"),
    ("rename:.kwe.:%d" % EIO, "the rename fails"),
]


def run_case(rule):
    problems = []
    with tempfile.TemporaryDirectory(prefix="kwecfg-faults-") as work:
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        shutil.copy2(KWE, os.path.join(bin_dir, "kwe"))
        shutil.copy2(KWECFG, os.path.join(bin_dir, "kwecfg"))
        fresh = open(os.path.join(bin_dir, "kwe"), "rb").read()
        with open(os.path.join(work, "one.cfg"), "w") as f:
            f.write("InsertMode Off\n")
        with open(os.path.join(work, "two.cfg"), "w") as f:
            f.write("Ruler Off\n")
        # The first read fails (one time only); the second, in the same run, commits.
        with open(os.path.join(work, "keys"), "w") as f:
            f.write('enter "6" "one.cfg" enter enter "6" "two.cfg" enter enter "7"\n')
        env = dict(os.environ, LD_PRELOAD=SHIM, KWE_FAULTS=rule + ":0:1",
                   ASAN_OPTIONS="verify_asan_link_order=0")
        result = subprocess.run([os.path.join(bin_dir, "kwecfg"), "--keys=keys"], cwd=work,
                                env=env, capture_output=True, timeout=60)
        out = result.stdout.decode("utf-8", "replace")
        if result.returncode != 0:
            problems.append(f"exit status {result.returncode}: {result.stderr!r}")
        first, _, second = out.partition("two.cfg")
        if FAILED not in first:
            problems.append("no failure message for the first read:\n" + out)
        if READ not in second:
            problems.append("the second read did not commit:\n" + out)
        after = open(os.path.join(bin_dir, "kwe"), "rb").read()
        if len(after) != len(fresh):
            problems.append("the executable changed size")
        else:
            changed = [i for i in range(len(fresh)) if fresh[i] != after[i]]
            # Only the second file's change may be there: one byte (Ruler, a word 1 -> 0).
            if len(changed) != 1:
                problems.append(f"{len(changed)} bytes changed, expected the one of Ruler")
        leftovers = sorted(set(os.listdir(bin_dir)) - {"kwe", "kwecfg"})
        if leftovers:
            problems.append(f"left behind: {leftovers}")
        if os.stat(os.path.join(bin_dir, "kwe")).st_mode & 0o777 != \
                os.stat(KWE).st_mode & 0o777:
            problems.append("the executable lost its mode")
    return problems


def main():
    failures = 0
    for rule, what in CASES:
        problems = run_case(rule)
        if problems:
            failures += 1
            print(f"FAIL {rule} ({what})")
            for p in problems:
                print("  " + p)
    print(f"{len(CASES) - failures} of {len(CASES)} fault cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
