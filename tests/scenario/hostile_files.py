#!/usr/bin/env python3
"""Saves, backups and loads against a hostile file system, through the real kwe, headless.

Usage: hostile_files.py KWE FAULT_SHIM. Each case prepares a fresh directory (planted links,
locked directories, full disks, FIFOs, attributes, fault rules), runs kwe on a key script and
checks the bytes on disk afterwards. A locked directory is made with chattr +i when run as
root (root writes everywhere else), with chmod 0555 otherwise; cases needing a small tmpfs
are skipped where one cannot be mounted.
"""
import os
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from disk_helpers import ROOT, lock, read, write  # noqa: E402

# A home of the test's own: no settings file of the user running the tests is read.
_HOME = tempfile.TemporaryDirectory(prefix="kwe-home-")
os.environ["HOME"] = _HOME.name
os.environ["XDG_CONFIG_HOME"] = os.path.join(_HOME.name, ".config")
os.environ["XDG_STATE_HOME"] = os.path.join(_HOME.name, ".local", "state")

KWE = None
SHIM = None
CONTROL = None  # the key script, the screen dump and the state home: outside locked places
TEXT = b"one\ntwo\nthree\n"
# Typed: X on line 1, Y on line 2, ! on line 3, then Save. The key after the first move
# down is "?": it dismisses a warning shown there, else it is typed, so the file tells how
# many warnings the moves brought.
EDIT_KEYS = '"X" down "?" home "Y" down home "!" s+f2'
EDITED_AFTER_ONE_WARNING = b"Xone\nYtwo\n!three\n"
EDITED_WITHOUT_WARNING = b"Xone\nYt?wo\n!three\n"


class Skip(Exception):
    pass


def unlock(directory):
    lock(directory, False)


def run(work, keys, args, env=None, limit_size=None, options=()):
    write(os.path.join(CONTROL, "keys"), keys.encode())
    if os.path.exists(os.path.join(CONTROL, "screen")):
        os.unlink(os.path.join(CONTROL, "screen"))
    environment = dict(os.environ)
    environment["XDG_STATE_HOME"] = os.path.join(CONTROL, "state")
    environment.update(env or {})

    def limits():
        if limit_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_size, limit_size))

    return subprocess.run([KWE, "--keys=" + os.path.join(CONTROL, "keys"),
                           "--screen=" + os.path.join(CONTROL, "screen")] + list(options) + args,
                          cwd=work, capture_output=True, timeout=60, env=environment,
                          preexec_fn=limits)


def screen_text(_work):
    path = os.path.join(CONTROL, "screen")
    return open(path, encoding="utf-8").read() if os.path.exists(path) else ""


class Tmpfs:
    """A tmpfs of a few pages, for a real full disk."""

    def __init__(self, path, size):
        self.path = path
        os.mkdir(path)
        if not ROOT or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs",
                                       path], capture_output=True).returncode != 0:
            raise Skip("no tmpfs could be mounted")

    def fill(self, leave):
        """Fills the file system but for about `leave` bytes."""
        st = os.statvfs(self.path)
        free = st.f_bavail * st.f_frsize
        if free > leave:
            write(os.path.join(self.path, ".filler"), b"\0" * (free - leave))

    def close(self):
        subprocess.run(["umount", self.path], check=False)


class Reflinks:
    """A small XFS with reflinks on a loop device, where mkfs.xfs is at hand and root may
    mount."""

    def __init__(self, path):
        self.path = path
        image = path + ".img"
        os.mkdir(path)
        with open(image, "wb") as f:
            f.truncate(320 << 20)
        if not ROOT or shutil.which("mkfs.xfs") is None or \
                subprocess.run(["mkfs.xfs", "-q", "-m", "reflink=1", image],
                               capture_output=True).returncode != 0 or \
                subprocess.run(["mount", "-o", "loop", image, path],
                               capture_output=True).returncode != 0:
            raise Skip("no file system with reflinks could be mounted")

    def close(self):
        subprocess.run(["umount", self.path], check=False)


# Item: a backup that cannot be made never blocks editing or saving.
def backup_cannot_be_made(work, how):
    name = "a.txt"
    if how == "name too long":
        name = "n" * 255  # its backup name has 259 characters
    write(os.path.join(work, name), TEXT)
    if how == ".bak is a directory":
        os.mkdir(os.path.join(work, "a.bak"))
    elif how == ".bak is read-only":
        write(os.path.join(work, "a.bak"), b"old backup\n", 0o444)
    elif how == "directory locked":
        lock(work)
    try:
        result = run(work, EDIT_KEYS + " f3", [name])
    finally:
        unlock(work)
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    got = read(os.path.join(work, name))
    if got != EDITED_AFTER_ONE_WARNING:
        problems.append("%s holds %r (one warning, then every edit stored and saved)" % (name, got))
    return problems


# Item: a file written in place reserves its room first and is untouched when there is none.
def in_place_full_disk(work, kind):
    disk = Tmpfs(os.path.join(work, "disk"), 64 * 1024)
    try:
        target = os.path.join(disk.path, "a.txt")
        old = b"old line\n" * 2000  # 18 KB
        write(target, old)
        keys = "".join('"%s" down home ' % ("N" * 900) for _ in range(30)) + "s+f2"  # 27 KB more
        if kind == "hard link":
            os.link(target, os.path.join(disk.path, "b.txt"))
        disk.fill(12 * 1024)
        if kind == "directory locked":
            lock(disk.path)
        try:
            result = run(work, keys + " f3 \"y\"", [target])
        finally:
            unlock(disk.path)
        problems = []
        if read(target) != old:
            problems.append("a.txt was changed: %d bytes" % len(read(target)))
        if "cannot write to" not in screen_text(work) and result.returncode != 0:
            problems.append("exit status %d" % result.returncode)
        return problems
    finally:
        disk.close()


# Item: a write into the reserved file that still fails (a full disk) puts the old bytes back
# from the copy made of them first: the file is as it was, and nothing is left behind.
def in_place_write_fails(work, _):
    target = os.path.join(work, "a.txt")
    text = TEXT * 10000  # 150 KB: written in several blocks, the second one fails
    write(target, text)
    os.link(target, os.path.join(work, "b.txt"))
    result = run(work, '"X" s+f2', ["a.txt"],
                 env={"LD_PRELOAD": SHIM, "KWE_FAULTS": "write:/a.txt:28:65536"})
    problems = []
    if read(target) != text:
        problems.append("a.txt is not the old text: %d bytes" % len(read(target)))
    if sorted(os.listdir(work)) != ["a.bak", "a.txt", "b.txt"]:
        problems.append("left behind: %r" % sorted(os.listdir(work)))
    if "cannot write to 'a.txt'" not in screen_text(work):
        problems.append("no warning of the failed save")
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: a device fault part way through a write in place, answered Q or A. The old bytes go
# back from the copy made of them first, stamp and all (the next save asks nothing); where
# that cannot be done (the sync fails too), the warning says at once that the file is damaged
# and where the whole text is. After A, standard error names every copy.
IN_PLACE_FAULTS = {
    "written in part": "write:/a.txt:5:65536",  # EIO once 64 KiB went through, every time
    "written in part once": "write:/a.txt:5:65536:1",
    "sync fails": "fsync:/a.txt:5",
}


def in_place_device_fault(work, case):
    how, answer, locked = case
    target = os.path.join(work, "a.txt")
    text = TEXT * 10000
    write(target, text)
    os.utime(target, (1e9, 1e9))
    if locked:
        lock(work)  # no temporary beside it: the complete copy goes to the state directory
    else:
        os.link(target, os.path.join(work, "b.txt"))
    # The blank dismisses the warning of a backup the locked directory refuses; the box
    # takes no key but its answers.
    keys = '"X" s+f2 " " "%s"' % answer + (" s+f2" if how == "written in part once" else "")
    try:
        result = run(work, keys, ["a.txt"],
                     env={"LD_PRELOAD": SHIM, "KWE_FAULTS": IN_PLACE_FAULTS[how]})
    finally:
        unlock(work)
    new = b"X" + text
    damaged = how == "sync fails"
    screen = screen_text(work)
    err = result.stderr.decode("utf-8", "replace")
    problems = []
    if how == "written in part once":
        if read(target) != new:
            problems.append("the save after the restored one did not write a.txt")
    elif not damaged and read(target) != text:
        problems.append("a.txt was not put back: %d bytes" % len(read(target)))
    elif not damaged and os.stat(target).st_mtime != 1e9:
        problems.append("a.txt was put back with another time")
    state = os.path.join(CONTROL, "state", "kwe")
    copies = [os.path.join(work, n) for n in os.listdir(work) if n.startswith("a.txt.save")]
    if os.path.isdir(state):
        copies += [os.path.join(state, n) for n in os.listdir(state) if n.endswith("a.txt.save")]
    if damaged or answer == "a":
        if len(copies) != 1 or read(copies[0]) != new:
            problems.append("the whole text is not in one copy: %r" % copies)
        elif answer == "q" and "'a.txt' is damaged: the whole text is in '%s" % (
                "a.txt.save'" if not locked else copies[0][:10]) not in screen:
            problems.append("the warning does not say the file is damaged and where the text is")
        elif answer == "a" and "written to '%s'" % os.path.relpath(copies[0], work).replace(
                "../", "") not in err and copies[0] not in err:
            problems.append("standard error does not name the copy: %r" % err)
    elif copies or [n for n in os.listdir(work) if n.startswith(".a.txt.kwe-")]:
        problems.append("copies left for a file put back: %r" % sorted(os.listdir(work)))
    if answer == "a" and (damaged != ("is damaged" in err)):
        problems.append("standard error on the damage: %r" % err)
    if "is damaged" in screen and not damaged:
        problems.append("a file put back is called damaged")
    if result.returncode != (1 if answer == "a" else 0):
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: where the file system offers reflinks, even a big file's backup is a file of its own
# at once, with the bytes as loaded.
def backup_reflinked(work, _):
    disk = Reflinks(os.path.join(work, "disk"))
    try:
        text = b"".join(b"line %07d of the text as loaded\n" % i for i in range(200000))
        target = os.path.join(disk.path, "a.txt")
        write(target, text)
        result = run(disk.path, '"X" down', ["a.txt"])
        backup = os.path.join(disk.path, "a.bak")
        problems = []
        if not os.path.exists(backup) or read(backup) != text:
            problems.append("a.bak is not the text as loaded")
        elif os.stat(backup).st_ino == os.stat(target).st_ino:
            problems.append("a.bak is a link of a.txt")
        if result.returncode != 0:
            problems.append("exit status %d" % result.returncode)
        return problems
    finally:
        disk.close()


# Item: a block written over a file in place that is left damaged says so, and names the
# copy that holds the whole block.
def block_in_place_damaged(work, _):
    write(os.path.join(work, "a.txt"), TEXT)
    write(os.path.join(work, "b.txt"), b"old\n" * 1000)
    os.link(os.path.join(work, "b.txt"), os.path.join(work, "c.txt"))
    result = run(work, 'c+l c+f "b.txt" enter "o" " " "q"', ["a.txt"],
                 env={"LD_PRELOAD": SHIM, "KWE_FAULTS": "fsync:/b.txt:5"})
    problems = []
    copy = os.path.join(work, "b.txt.save")
    if not os.path.exists(copy) or read(copy) != b"one\n":
        problems.append("b.txt.save does not hold the block")
    if "'b.txt' is damaged: the whole text is in 'b.txt.save'" not in screen_text(work):
        problems.append("no warning that b.txt is damaged")
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: the backup keeps the bytes as loaded whatever another program does to the file
# afterwards, before kwe saves or quits. The program is a fake spooler run by PrintBlock; for
# a big file (copied on a thread) it first waits for the backup to be a file of its own.
SPOOLER_CHANGES = {
    "overwrite": "printf OTHER | dd of=a.txt conv=notrunc 2>/dev/null",
    "truncate and write": "printf 'other text\\n' > a.txt",
    "append": "printf 'more\\n' >> a.txt",
}


def backup_keeps_loaded_bytes(work, case):
    change, then, big = case
    text = b"".join(b"line %07d of the text as loaded\n" % i for i in range(150000)) if big \
        else TEXT
    target = os.path.join(work, "a.txt")
    write(target, text)
    os.utime(target, (1e9, 1e9))  # so that an overwrite of the same size shows in the stamp
    bin_dir = os.path.join(CONTROL, "bin")
    os.mkdir(bin_dir)
    wait = ('n=0; while [ "$(stat -c %i a.bak 2>/dev/null)" != "" ] && '
            '[ "$(stat -c %i a.bak)" = "$(stat -c %i a.txt)" ] && [ $n -lt 600 ]; '
            'do sleep 0.05; n=$((n+1)); done\n') if big else ""
    write(os.path.join(bin_dir, "lpr"),
          ("#!/bin/sh\ncat >/dev/null\n" + wait + SPOOLER_CHANGES[change] + "\n").encode(), 0o755)
    keys = '"X" down c+p "f" ' + ('s+f2 "y"' if then == "save" else 'f3 "y"')
    result = run(work, keys, ["a.txt"], env={"PATH": bin_dir + os.pathsep + os.environ["PATH"]})
    problems = []
    backup = os.path.join(work, "a.bak")
    if not os.path.exists(backup):
        problems.append("no a.bak")
    elif read(backup) != text:
        problems.append("a.bak is not the text as loaded: %d bytes" % len(read(backup)))
    if then == "save" and read(target) != b"X" + text:
        problems.append("a.txt is not the text saved")
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: a big file that another program writes over while it loads (on threads, or step by
# step on one core) is loaded again, so that its lines are all of one version; where it
# changes during that load too, a warning says so at once.
def load_while_rewritten(work, times):
    text = b"a" * 60 + b"\n"
    write(os.path.join(work, "big.txt"), text * 200000)  # 12 MB
    os.utime(os.path.join(work, "big.txt"), (1e9, 1e9))
    read(os.path.join(work, "big.txt"))  # in the system's memory, as the threads want it
    rule = "rewrite:big.txt:%d:%d" % (ord("B"), 4 << 20) + (":%d" % times if times else "")
    # The warning waits for a key: with no key it stays on the screen.
    result = run(work, 'f2 "out.txt" enter' if times == 1 else "", ["big.txt"],
                 env={"LD_PRELOAD": SHIM, "KWE_FAULTS": rule})
    problems = []
    warned = "'big.txt' changed on disk while it was loaded" in screen_text(work)
    if times == 1:
        out = os.path.join(work, "out.txt")
        if not os.path.exists(out) or read(out) != (b"B" * 60 + b"\n") * 200000:
            problems.append("the text saved is not the new version whole")
        if warned:
            problems.append("a warning for a load that was made again")
    elif not warned:
        problems.append("no warning of a file that changed during both loads")
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: a big file is loaded on as many threads as the CPUs the process may run on. The one
# read failure the rule makes is met by the threads' first part read, after which the load
# one step at a time succeeds; with one CPU there are no threads, and the step meets it.
def load_workers(work, cpus):
    if shutil.which("taskset") is None:
        raise Skip("no taskset")
    if cpus > 1 and len(os.sched_getaffinity(0)) < 2:
        raise Skip("a single CPU here")
    write(os.path.join(work, "big.txt"), (b"x" * 60 + b"\n") * 200000)  # 12 MB
    environment = dict(os.environ, LD_PRELOAD=SHIM, KWE_FAULTS="read:big.txt:22:0:1",
                       XDG_STATE_HOME=os.path.join(CONTROL, "state"))
    write(os.path.join(CONTROL, "keys"), b"")
    screen = os.path.join(CONTROL, "screen")
    command = [KWE, "--keys=" + os.path.join(CONTROL, "keys"), "--screen=" + screen, "big.txt"]
    if cpus == 1:
        command = ["taskset", "-c", "0"] + command
    result = subprocess.run(command, cwd=work, capture_output=True, timeout=60, env=environment)
    shown = screen_text(work)
    problems = []
    if cpus == 1 and "error reading file 'big.txt'" not in shown:
        problems.append("threads were started on one CPU (the load got past the failed read)")
    if cpus > 1 and "error reading file" in shown:
        problems.append("no threads on %d CPUs" % len(os.sched_getaffinity(0)))
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: lines longer than the longest line the editor holds are written back as they came.
def long_lines_round_trip(work, line_end):
    lines = [b"a" * n for n in (0, 1, 1022, 1023, 1024, 1025, 2046, 2047, 3069, 5000)]
    lines += [bytes(range(32, 127)) * 50]  # printable, 4750 characters
    data = line_end.join(lines) + line_end
    write(os.path.join(work, "long.txt"), data)
    result = run(work, 'f2 "out.txt" enter', ["long.txt"])
    problems = []
    out = os.path.join(work, "out.txt")
    if not os.path.exists(out):
        problems.append("out.txt was not written")
    elif read(out) != data:
        got = read(out)
        at = next((i for i, (a, b) in enumerate(zip(got, data)) if a != b), min(len(got),
                                                                             len(data)))
        problems.append("out.txt differs from byte %d (%d bytes, expected %d)"
                        % (at, len(got), len(data)))
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: backups follow no planted link and keep the original's permission bits.
def backup_planted(work, how):
    write(os.path.join(work, "a.txt"), TEXT, 0o600)
    victim = os.path.join(work, "victim")
    if how == "link to a file":
        write(victim, b"precious\n")
    if how != "none":
        os.symlink(victim, os.path.join(work, "a.bak"))
    result = run(work, EDIT_KEYS, ["a.txt"])
    problems = []
    backup = os.path.join(work, "a.bak")
    if how == "link to a file" and read(victim) != b"precious\n":
        problems.append("the link's target was written")
    if how == "dangling link" and os.path.exists(victim):
        problems.append("the dangling link's target was created")
    if os.path.islink(backup) or not os.path.isfile(backup):
        problems.append("a.bak is not a file of its own")
    elif read(backup) != TEXT:
        problems.append("a.bak holds %r" % read(backup))
    elif stat.S_IMODE(os.stat(backup).st_mode) != 0o600:
        problems.append("a.bak has mode %o" % stat.S_IMODE(os.stat(backup).st_mode))
    if read(os.path.join(work, "a.txt")) != EDITED_WITHOUT_WARNING:
        problems.append("a.txt holds %r" % read(os.path.join(work, "a.txt")))
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: writes into a pipe whose reader left, or past the size limit, fail; kwe lives on.
def write_signals(work, how):
    big = b"".join(b"line %06d of a long enough file\n" % i for i in range(8000))  # 264 KB
    write(os.path.join(work, "a.txt"), big)
    reader = None
    limit = None
    if how == "pipe reader quits":
        os.mkfifo(os.path.join(work, "pipe"))
        reader = subprocess.Popen(["head", "-c", "10", "pipe"], cwd=work,
                                  stdout=subprocess.DEVNULL)
        time.sleep(0.3)  # waiting in its open: a reader for kwe's
        target = "pipe"
    else:
        limit = 100000
        target = "out.txt"
    keys = 'f2 "%s" enter' % target + (' "y"' if reader is not None else "")
    result = run(work, keys, ["a.txt"], limit_size=limit)
    if reader is not None:
        reader.wait(timeout=10)
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d (killed by a signal when negative)" % result.returncode)
    if "cannot write to '%s'" % target not in screen_text(work):
        problems.append("no warning of the failed write")
    left = [n for n in os.listdir(work) if n not in ("a.txt", "pipe")]
    if left:
        problems.append("left behind: %r" % left)
    if read(os.path.join(work, "a.txt")) != big:
        problems.append("a.txt was changed")
    return problems


# Item: a character device is refused with a message, and a start that opens nothing fails.
def start_opens_nothing(work, args):
    os.mkdir(os.path.join(work, "subdir"))
    result = run(work, "enter enter", args)
    problems = []
    if result.returncode != 1:
        problems.append("exit status %d" % result.returncode)
    err = result.stderr.decode("utf-8", "replace").strip()
    if not err.startswith("kwe: ") or "\n" in err:
        problems.append("standard error %r is not one line of reason" % err)
    return problems


# Item: names from a wild card are never options.
def names_are_not_options(work, case):
    args, edited = case
    write(os.path.join(work, "a.txt"), TEXT)
    for name in args:
        if name.startswith("-") and name != "--":
            write(os.path.join(work, name), b"planted\n")
    result = run(work, '"X" s+f2', args)
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d: %r" % (result.returncode, result.stderr))
    if os.path.exists(os.path.join(work, "dump")):
        problems.append("the planted --screen=dump was obeyed")
    want = b"X" + (TEXT if edited == "a.txt" else b"planted\n")
    if read(os.path.join(work, edited)) != want:
        problems.append("%s holds %r" % (edited, read(os.path.join(work, edited))))
    return problems


# Item: no raw control byte from a name reaches the terminal.
def control_bytes_escaped(work, argv):
    write(os.path.join(CONTROL, "keys"), b"")
    if not argv[0].startswith("--keys="):
        argv = ["--keys=" + os.path.join(CONTROL, "keys")] + argv
    result = subprocess.run([KWE] + argv, cwd=work, capture_output=True, timeout=60)
    problems = []
    if result.returncode == 0:
        problems.append("exit status 0")
    if any(b < 0x20 and b != 0x0A for b in result.stderr):
        problems.append("raw control bytes on standard error: %r" % result.stderr)
    if b"\\x1b" not in result.stderr:
        problems.append("the escape is not shown escaped: %r" % result.stderr)
    return problems


# Item: extended attributes survive a save; where they cannot be copied the file is written
# in place and keeps them.
def attributes_survive(work, how):
    path = os.path.join(work, "a.txt")
    write(path, TEXT)
    try:
        os.setxattr(path, "user.kwe-test", b"kept")
    except OSError:
        raise Skip("no user extended attributes here")
    inode = os.stat(path).st_ino
    env = {"LD_PRELOAD": SHIM, "KWE_FAULTS": "fsetxattr:.a.txt.kwe-:95"} if how == "refused" else {}
    result = run(work, '"X" s+f2', ["a.txt"], env=env)
    problems = []
    if read(path) != b"X" + TEXT:
        problems.append("a.txt holds %r" % read(path))
    try:
        if os.getxattr(path, "user.kwe-test") != b"kept":
            problems.append("the attribute changed")
    except OSError:
        problems.append("the attribute was lost")
    if how == "refused" and os.stat(path).st_ino != inode:
        problems.append("replaced by a file without the attribute's copy")
    if result.returncode != 0:
        problems.append("exit status %d" % result.returncode)
    return problems


# Item: stale temporaries of a killed save go at the next save; recent ones stay.
def stale_temporaries(work, _):
    write(os.path.join(work, "a.txt"), TEXT)
    old = os.path.join(work, ".a.txt.kwe-AbCdEf")
    recent = os.path.join(work, ".a.txt.kwe-GhIjKl")
    other = os.path.join(work, ".b.txt.kwe-MnOpQr")
    for path in (old, recent, other):
        write(path, b"half a sav")
    day_ago = time.time() - 86400
    for path in (old, other):
        os.utime(path, (day_ago, day_ago))
    run(work, '"X" s+f2', ["a.txt"])
    problems = []
    if os.path.exists(old):
        problems.append("the stale temporary stayed")
    if not os.path.exists(recent):
        problems.append("a recent temporary (a save perhaps running) was removed")
    if not os.path.exists(other):
        problems.append("another file's temporary was removed")
    left = [n for n in os.listdir(work) if n.startswith(".a.txt.kwe-") and n != ".a.txt.kwe-GhIjKl"]
    if left:
        problems.append("temporaries left: %r" % left)
    return problems


CASES = [
    (backup_cannot_be_made, ".bak is a directory"),
    (backup_cannot_be_made, ".bak is read-only"),
    (backup_cannot_be_made, "directory locked"),
    (backup_cannot_be_made, "name too long"),
    (in_place_full_disk, "hard link"),
    (in_place_full_disk, "directory locked"),
    (in_place_write_fails, None),
    (in_place_device_fault, ("written in part", "q", False)),
    (in_place_device_fault, ("written in part once", "q", False)),
    (in_place_device_fault, ("sync fails", "q", False)),
    (in_place_device_fault, ("sync fails", "q", True)),
    (in_place_device_fault, ("written in part", "a", False)),
    (in_place_device_fault, ("sync fails", "a", False)),
    (block_in_place_damaged, None),
    (backup_reflinked, None),
    (backup_keeps_loaded_bytes, ("overwrite", "save", False)),
    (backup_keeps_loaded_bytes, ("truncate and write", "save", False)),
    (backup_keeps_loaded_bytes, ("append", "quit", False)),
    (backup_keeps_loaded_bytes, ("truncate and write", "save", True)),
    (load_workers, 1),
    (load_workers, 2),
    (load_while_rewritten, 1),
    (load_while_rewritten, 0),
    (long_lines_round_trip, b"\n"),
    (long_lines_round_trip, b"\r\n"),
    (backup_planted, "link to a file"),
    (backup_planted, "dangling link"),
    (backup_planted, "none"),
    (write_signals, "pipe reader quits"),
    (write_signals, "size limit"),
    (start_opens_nothing, ["*.zzz"]),
    (start_opens_nothing, ["/b"]),
    (start_opens_nothing, ["subdir"]),
    (start_opens_nothing, ["/dev/zero"]),
    (names_are_not_options, (["a.txt", "--screen=dump"], "a.txt")),  # as `kwe *` would list
    (names_are_not_options, (["--", "--screen=dump", "a.txt"], "--screen=dump")),
    (names_are_not_options, (["--", "-x"], "-x")),
    (control_bytes_escaped, ["-\x1b[31mred"]),                 # the editor's unknown option
    (control_bytes_escaped, ["--\x1b]0;title\x07"]),          # an unknown long option
    (control_bytes_escaped, ["--keys=\x1b[2J", "a.txt"]),     # a key file that is not there
    (attributes_survive, "copied"),
    (attributes_survive, "refused"),
    (stale_temporaries, None),
]


def main():
    global KWE, SHIM, CONTROL
    KWE = os.path.abspath(sys.argv[1])
    SHIM = os.path.abspath(sys.argv[2])
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    failures = 0
    for check, variant in CASES:
        label = "%s(%r)" % (check.__name__, variant)
        if only not in label:
            continue
        with tempfile.TemporaryDirectory(prefix="kwe-hostile-") as work, \
                tempfile.TemporaryDirectory(prefix="kwe-hostile-control-") as control:
            CONTROL = control
            try:
                problems = check(work, variant)
            except Skip as why:
                print("SKIP %s: %s" % (label, why))
                continue
            finally:
                unlock(work)
        for p in problems:
            print("FAIL %s: %s" % (label, p))
        failures += 1 if problems else 0
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
