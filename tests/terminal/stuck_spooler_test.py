#!/usr/bin/env python3
"""PrintBlock to a spooler that ignores SIGTERM and never reads its input: the break key ends
the print within a second and kwe takes keys again; SIGTERM and SIGHUP to kwe during the print
still write the emergency copy. In every case the spooler is gone afterwards.

Usage: stuck_spooler_test.py KWE."""
import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_test import kwe_pid  # noqa: E402
from tmux_session import TmuxSession  # noqa: E402

LINES = 60000
# Far more than a pipe holds, so that the print waits for the spooler.
TEXT = "".join("line %d of a long file to print\n" % n for n in range(1, LINES + 1))


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie is gone for this purpose: it no longer runs.
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def start_print(session, bin_dir):
    """Starts kwe on a changed file and a print of it that the spooler never takes. Gives the
    spooler's process id."""
    path = os.path.join(session.directory, "long.txt")
    with open(path, "w", newline="") as f:
        f.write(TEXT)
    session.start("PATH=%s:$PATH %s long.txt; echo kwe-status=$?" % (bin_dir, kwe_path))
    session.wait_for(lambda: "long.txt" in session.rows()[0], 10, "the window on long.txt")
    session.send("X")  # typed, not stored: the emergency copy must hold it
    session.wait_for(lambda: session.rows()[2].startswith("Xline 1 "), 5, "the X typed")
    session.send("C-p")
    session.wait_for_text("Print file or block? (f/b): ")
    session.send("f")
    pid_file = os.path.join(session.directory, "spooler.pid")
    session.wait_for(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(), 10,
                     "the spooler to start")
    session.wait_for(lambda: session.rows()[23].startswith("Printing line "), 10,
                     "the print counter")
    return int(open(pid_file).read())


def spooler_gone(pid, failures, case):
    deadline = time.monotonic() + 5
    while alive(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if alive(pid):
        failures.append("%s: the spooler %d still runs" % (case, pid))
        os.kill(pid, signal.SIGKILL)


def break_case(session, bin_dir, failures):
    pid = start_print(session, bin_dir)
    time.sleep(0.3)  # the pipe is full: kwe waits for the spooler now
    session.send("C-c")
    sent = time.monotonic()
    try:
        session.wait_for(lambda: "Printing" not in session.rows()[23], 10,
                         "the print to end at the break")
        took = time.monotonic() - sent
        # The cancel takes under a second by its grace times; the bound here only tells a
        # bounded wait from one that lasts, with room for a loaded machine.
        if took > 5:
            failures.append("break: the print ended %.1f s after Control-Break" % took)
    except AssertionError as problem:
        failures.append("break: %s" % problem)
    spooler_gone(pid, failures, "break")
    session.send("Y")  # keys are taken again
    try:
        session.wait_for(lambda: session.rows()[2].startswith("XYline 1 "), 5, "the Y typed")
    except AssertionError as problem:
        failures.append("break: %s" % problem)


def signal_case(sig):
    def run(session, bin_dir, failures):
        pid = start_print(session, bin_dir)
        time.sleep(0.3)
        os.kill(int(kwe_pid(session)), sig)
        try:
            session.wait_for_text("kwe-status=%d" % (128 + sig), 10)
        except AssertionError as problem:
            failures.append("%s: %s" % (sig.name, problem))
        saved = os.path.join(session.directory, "long.txt.save")
        if not os.path.exists(saved):
            failures.append("%s: no long.txt.save" % sig.name)
        elif open(saved).read() != "X" + TEXT:
            failures.append("%s: long.txt.save does not hold the edit" % sig.name)
        spooler_gone(pid, failures, sig.name)
    return run


CASES = [
    ("break", break_case),
    ("SIGTERM", signal_case(signal.SIGTERM)),
    ("SIGHUP", signal_case(signal.SIGHUP)),
]


def main():
    global kwe_path
    kwe_path = sys.argv[1]
    failures = []
    bin_dir = tempfile.mkdtemp(prefix="kwe-spooler-")
    spooler = os.path.join(bin_dir, "lpr")
    with open(spooler, "w") as f:
        # Ignores the signals a spooler is asked to end by, and never reads.
        f.write("#!/bin/sh\necho $$ > spooler.pid\ntrap '' TERM HUP INT\nexec sleep 600\n")
    os.chmod(spooler, 0o755)
    for name, case in CASES:
        with TmuxSession() as session:
            try:
                case(session, bin_dir, failures)
            except AssertionError as problem:
                failures.append("%s: %s" % (name, problem))
            pid_file = os.path.join(session.directory, "spooler.pid")
            if os.path.exists(pid_file):
                pid = int(open(pid_file).read() or 0)
                if pid > 0 and alive(pid):
                    os.kill(pid, signal.SIGKILL)
    shutil.rmtree(bin_dir, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print("stuck spooler: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
