#!/usr/bin/env python3
"""The screen dump of a headless run needs no memory: with the address space limited
(ulimit -v) so that a big file's load takes what is left, the warning that waits for a key
is in the dump and kwe ends with status 0 (it used to abort with std::bad_alloc).

usage: dump_without_memory_test.py KWE
"""
import os
import resource
import subprocess
import sys
import tempfile

KWE = os.path.abspath(sys.argv[1])
MB = 1024 * 1024
FILE_SIZE = 40 * MB


def run(work, limit):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    dump = os.path.join(work, "dump")
    if os.path.exists(dump):
        os.unlink(dump)
    result = subprocess.run([KWE, "--keys=keys", "--screen=dump", "big.txt"], cwd=work,
                            preexec_fn=limited, capture_output=True, timeout=60)
    lines = open(dump, encoding="utf-8").read().splitlines() if os.path.exists(dump) else []
    return result, lines


def main():
    if b"__asan_init" in open(KWE, "rb").read():
        print("skipped: AddressSanitizer cannot run with the address space limited")
        sys.exit(77)
    failures = []
    with tempfile.TemporaryDirectory(prefix="kwe-dump-") as work:
        with open(os.path.join(work, "big.txt"), "w") as f:
            line = "x" * 99 + "\n"
            f.write(line * (FILE_SIZE // len(line)))
        with open(os.path.join(work, "keys"), "w") as f:
            f.write("; no key: the warning waits for one when the keys run out\n")
        warned = 0
        # Ever more address space, until the file loads whole: on the way the load runs out
        # of memory and the warning waits for a key.
        for limit in range(64 * MB, 4096 * MB, 8 * MB):
            result, lines = run(work, limit)
            if result.returncode != 0:
                failures.append("ulimit -v %d KiB: exit status %d, %r"
                                % (limit // 1024, result.returncode, result.stderr[-200:]))
                continue
            if len(lines) not in (0, 51):
                failures.append("ulimit -v %d KiB: a dump of %d lines" % (limit // 1024,
                                                                         len(lines)))
            if any("too big" in row or "out of memory" in row for row in lines[:25]):
                warned += 1
            elif lines and "big.txt" in lines[0]:
                break  # loaded whole
        if warned == 0:
            failures.append("no limit made the load run out of memory")
    for f in failures:
        print("FAIL", f)
    print("dump_without_memory: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
