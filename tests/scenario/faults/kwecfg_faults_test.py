#!/usr/bin/env python3
"""kwecfg's commit when the system fails: with the fault shim preloaded, a failing create,
write, sync or rename of the temporary file gives the message, leaves the executable byte
for byte as it was and leaves nothing behind; a later commit in the same run still works.
A hard-linked executable is written in place: a write or sync that fails there gets the old
bytes back, with the same message and nothing left behind; where putting them back fails
too, the message and standard error say so, and the complete copy is kept and named.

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
DAMAGED = "Executable may be damaged: a complete copy is named at exit.  Press a key."

# Each rule fails one call. Rules on "bin/kwe" touch the executable, which is written in
# place when `linked` (it has a hard link), and not its temporary.
CASES = [
    ("open:.kwe.:%d:0:1" % ENOSPC, "create fails: disk full", False),
    ("open:.kwe.:%d:0:1" % EACCES, "create refused: no writing in place instead", False),
    ("write:.kwe.:%d:0:1" % ENOSPC, "the disk is full", False),
    ("fsync:.kwe.:%d:0:1" % EIO, "the sync fails", False),
    ("rename:.kwe.:%d:0:1" % EIO, "the rename fails", False),
    ("write:bin/kwe:%d:65536:1" % EIO, "linked: the write in place fails half-way", True),
    ("fsync:bin/kwe:%d:0:1" % EIO, "linked: the sync in place fails", True),
]


def run_case(rule, linked):
    problems = []
    with tempfile.TemporaryDirectory(prefix="kwecfg-faults-") as work:
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        shutil.copy2(KWE, os.path.join(bin_dir, "kwe"))
        shutil.copy2(KWECFG, os.path.join(bin_dir, "kwecfg"))
        if linked:
            os.link(os.path.join(bin_dir, "kwe"), os.path.join(work, "kwe-link"))
        fresh = open(os.path.join(bin_dir, "kwe"), "rb").read()
        with open(os.path.join(work, "one.cfg"), "w") as f:
            f.write("InsertMode Off\n")
        with open(os.path.join(work, "two.cfg"), "w") as f:
            f.write("Ruler Off\n")
        # The first read fails (one time only); the second, in the same run, commits.
        with open(os.path.join(work, "keys"), "w") as f:
            f.write('enter "6" "one.cfg" enter enter "6" "two.cfg" enter enter "7"\n')
        env = dict(os.environ, LD_PRELOAD=SHIM, KWE_FAULTS=rule,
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
        leftovers += sorted(set(os.listdir(work)) - {"bin", "one.cfg", "two.cfg", "keys",
                                                     "kwe-link"})
        if leftovers:
            problems.append(f"left behind: {leftovers}")
        if linked and os.stat(os.path.join(work, "kwe-link")).st_nlink != 2:
            problems.append("the hard link was broken")
        if os.stat(os.path.join(bin_dir, "kwe")).st_mode & 0o777 != \
                os.stat(KWE).st_mode & 0o777:
            problems.append("the executable lost its mode")
    return problems


# The operations whose commit meets the damage: the help installer and the configuration
# file reader. Each is (its keys, the file it reads, that file's text).
DAMAGED_CASES = [
    ('enter "3" "1" "help.txt" enter enter "7"\n', "help.txt", "a help screen of one line\n"),
    ('enter "6" "one.cfg" enter enter "7"\n', "one.cfg", "InsertMode Off\n"),
]


def damaged_case(keys, name, text):
    """The write in place fails, and so does putting the old bytes back: the message says so,
    standard error names the complete copy, which holds the change, and kwecfg ends with 1.
    The writer puts the old bytes back itself after a failed write, so the sync fails too: that
    defeats its putting back and kwecfg's own."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="kwecfg-faults-") as work:
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        exe = os.path.join(bin_dir, "kwe")
        shutil.copy2(KWE, exe)
        shutil.copy2(KWECFG, os.path.join(bin_dir, "kwecfg"))
        os.link(exe, os.path.join(work, "kwe-link"))
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
        with open(os.path.join(work, "keys"), "w") as f:
            f.write(keys)
        env = dict(os.environ, LD_PRELOAD=SHIM, KWE_FAULTS="write:bin/kwe:%d:65536:1;fsync:bin/kwe:%d" % (EIO, EIO),
                   ASAN_OPTIONS="verify_asan_link_order=0")
        result = subprocess.run([os.path.join(bin_dir, "kwecfg"), "--keys=keys"], cwd=work,
                                env=env, capture_output=True, timeout=60)
        out = result.stdout.decode("utf-8", "replace")
        err = result.stderr.decode("utf-8", "replace")
        if DAMAGED not in out:
            problems.append("no message that the executable may be damaged:\n" + out)
        if result.returncode != 1:
            problems.append(f"exit status {result.returncode}, expected 1")
        copies = sorted(set(os.listdir(bin_dir)) - {"kwe", "kwecfg"})
        if len(copies) != 1 or copies[0] not in err or "may be damaged" not in err:
            problems.append(f"standard error does not name the one copy {copies}: {err!r}")
        elif open(os.path.join(bin_dir, copies[0]), "rb").read() == open(KWE, "rb").read():
            problems.append("the copy kept is not the changed executable")
    return problems


def main():
    failures = 0
    for rule, what, linked in CASES:
        problems = run_case(rule, linked)
        if problems:
            failures += 1
            print(f"FAIL {rule} ({what})")
            for p in problems:
                print("  " + p)
    for keys, name, text in DAMAGED_CASES:
        problems = damaged_case(keys, name, text)
        if problems:
            failures += 1
            print(f"FAIL the write in place and the putting back fail, reading {name}")
            for p in problems:
                print("  " + p)
    total = len(CASES) + len(DAMAGED_CASES)
    print(f"{total - failures} of {total} fault cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
