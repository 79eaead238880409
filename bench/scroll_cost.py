#!/usr/bin/env python3
"""CPU time of a LineDown that scrolls the window one line, against a horizontal cursor move,
on the real kwe run headless (keys from a key script, no terminal).

usage: bench/scroll_cost.py [options] [NAME=]KWE ...

On a file of KEYS + 1,000 lines of 60 characters, each kwe runs three key scripts: no keys at all
(start, load, quit: taken off the others), KEYS "down" keys (all but the first screenful
scroll the window one line), and KEYS keys alternating "right" and "left" (a move on the
cursor line, the floor). Each figure is user + system CPU time per key, over --runs runs
interleaved (every kwe and script once a round, after one round untimed); it prints the
median and the smallest. Goal: a scrolling LineDown at most 2 us.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import tempfile

GOAL_US = 2.0


def lines(count, width=60):
    rng = random.Random(1)
    out = []
    for _ in range(count):
        line = ""
        while len(line) < width:
            line += "".join(rng.choice("abcdefghijklmnopqrstuvwxyz")
                            for _ in range(rng.randint(2, 10))) + " "
        out.append(line[:width])
    return out


def cpu_seconds(argv, cwd):
    process = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{argv[0]} failed ({status})")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kwe", nargs="+", help="[NAME=]path of a kwe to measure")
    parser.add_argument("--runs", type=int, default=7, help="timed rounds (7)")
    parser.add_argument("--keys", type=int, default=100000, help="keys a script (100000)")
    args = parser.parse_args()

    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, "text.txt"), "w") as f:
            f.write("\n".join(lines(args.keys + 1000)) + "\n")
        scripts = {
            "none": "",
            "down": " ".join(["down"] * args.keys),
            "right-left": " ".join(["right", "left"] * (args.keys // 2)),
        }
        for name, keys in scripts.items():
            with open(os.path.join(work, name + ".keys"), "w") as f:
                f.write(keys + "\n")
        kwes = []
        for named in args.kwe:
            name, _, path = named.rpartition("=")
            kwes.append((name or path, os.path.abspath(path)))

        # Every LineDown must have moved: the run ends on line KEYS + 1.
        for label, path in kwes:
            subprocess.run([path, "--keys=down.keys", "--screen=screen.out", "text.txt"],
                           cwd=work, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(work, "screen.out"), errors="replace") as f:
                header = f.readline()
            if f" {args.keys + 1}:1" not in header:
                raise SystemExit(f"{label} did not end on line {args.keys + 1}: {header}")

        times = {(k, s): [] for k, _ in kwes for s in scripts}
        for round_number in range(args.runs + 1):
            for label, path in kwes:
                for script in scripts:
                    t = cpu_seconds([path, f"--keys={script}.keys", "text.txt"], work)
                    if round_number > 0:
                        times[(label, script)].append(t)

        print(f"CPU per key, headless, {args.keys} keys a run, {args.runs} runs: median, min (us)")
        for label, _ in kwes:
            base = times[(label, "none")]
            for script in ("down", "right-left"):
                per = [(t - b) / args.keys * 1e6 for t, b in zip(times[(label, script)], base)]
                what = "LineDown, scrolling" if script == "down" else "Right/Left (floor)"
                print(f"{label:24s} {what:22s} {statistics.median(per):7.2f} {min(per):7.2f}")
        print(f"goal: a scrolling LineDown at most {GOAL_US} us")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
