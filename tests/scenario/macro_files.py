#!/usr/bin/env python3
"""The macro file through the real kwe: the bytes SaveMacro writes, load and save round trips,
the files LoadMacro refuses, and saves and loads that fail (with the fault shim preloaded).

usage: macro_files.py KWE FAULT_SHIM
"""
import os
import struct
import subprocess
import sys
import tempfile

# A home of the test's own: no settings file of the user running the tests is read.
_HOME = tempfile.TemporaryDirectory(prefix="kwe-home-")
os.environ["HOME"] = _HOME.name
os.environ["XDG_CONFIG_HOME"] = os.path.join(_HOME.name, ".config")
os.environ["XDG_STATE_HOME"] = os.path.join(_HOME.name, ".local", "state")
# Code page 437, whatever the user's locale: a macro's byte is the byte the file gets.
os.environ.pop("LC_CTYPE", None)
os.environ["LANG"] = os.environ["LC_ALL"] = "C"

KWE, SHIM = sys.argv[1], sys.argv[2]
A_F, A_Q = 33, 16  # key indexes of Alt+F (no macro when shipped) and Alt+Q (types 134)
FREE = (257, 1025)
problems = []


def layout(heads, records):
    """The 4608 bytes of a store: heads {key index: record}, records {index: (key, next)}."""
    data = b"".join(struct.pack("<h", heads.get(i, 1025)) for i in range(256))
    return data + b"".join(struct.pack("<hh", *records.get(i, FREE)) for i in range(1024))


def run(work, keys, faults=None, args=("a.txt",)):
    """Runs kwe in work with keys; returns the 25 text rows of the screen it left."""
    with open(os.path.join(work, ".keys"), "w") as f:
        f.write(keys + "\n")
    env = dict(os.environ)
    if faults is not None:
        env["LD_PRELOAD"] = SHIM
        env["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        env["KWE_FAULTS"] = faults
    screen = os.path.join(work, ".screen")
    result = subprocess.run([KWE, "--keys=.keys", "--screen=.screen", "--"] + list(args),
                            cwd=work, env=env, capture_output=True, timeout=60)
    err = result.stderr.decode("utf-8", "replace")
    if result.returncode != 0 or "runtime error" in err or "Sanitizer" in err:
        problems.append(f"{keys!r}: exit {result.returncode} {err}")
    rows = open(screen, encoding="utf-8").read().splitlines()[:25]
    os.unlink(screen)
    return rows


def read(work, name):
    with open(os.path.join(work, name), "rb") as f:
        return f.read()


def write(work, name, data):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)


def check(what, ok, detail=""):
    if not ok:
        problems.append(f"{what} {detail}".rstrip())


def warning_shown(rows, text):
    return rows[23].rstrip() == f"Warning: {text}: press a key"


def fresh():
    work = tempfile.mkdtemp(prefix="kwe-macro-")
    write(work, "a.txt", b"\n")
    return work


def shipped_bytes():
    work = fresh()
    run(work, 'c+f3 "shipped.mac" enter')
    return read(work, "shipped.mac")


SHIPPED = shipped_bytes()
check("shipped store size", len(SHIPPED) == 4608, str(len(SHIPPED)))

# One recording in an emptied store gives exactly the layout: key a+f's head at record 0.
work = fresh()
run(work, 'c+esc a+f3 a+f "ab" a+f3 c+f3 "m.mac" enter')
check("one recording", read(work, "m.mac") ==
      layout({A_F: 0}, {0: (ord("a"), 1), 1: (ord("b"), -1)}))

# Save, load, save gives the same bytes: the shipped store, one with a recording added, and
# one saved during a recording (its placeholder).
for name, keys in [("shipped", ""), ("recorded", 'a+f3 a+f "xyz" a+f3'),
                   ("placeholder", "a+f3 a+f")]:
    work = fresh()
    rows = run(work, keys + ' c+f3 "1.mac" enter s+f3 "1.mac" enter c+f3 "2.mac" enter')
    check(f"round trip {name}", read(work, "1.mac") == read(work, "2.mac"))
    check(f"round trip {name} message", rows[23].strip() == "", rows[23])
    check(f"round trip {name} changed the store", (read(work, "1.mac") == SHIPPED) == (keys == ""))

# An existing file is replaced only after yes.
for answer, replaced in [('"n"', False), ('"y"', True), ("esc", False)]:
    work = fresh()
    write(work, "m.mac", b"old")
    run(work, f'c+f3 "m.mac" enter {answer}')
    check(f"overwrite answered {answer}", (read(work, "m.mac") == SHIPPED) == replaced)

# Refused files: the message, then nothing changed (a+q still types 134, the store saves as
# shipped).
one = {A_F: 0}, {0: (ord("a"), 1), 1: (ord("b"), -1)}


def damaged(change):
    heads, records = dict(one[0]), dict(one[1])
    change(heads, records)
    return layout(heads, records)


BAD = [
    ("empty", b""),
    ("4607 bytes", layout(*one)[:4607]),
    ("4609 bytes", layout(*one) + b"\0"),
    ("head out of range", damaged(lambda h, r: h.update({5: 1024}))),
    ("next out of range", damaged(lambda h, r: r.update({1: (ord("b"), 2000)}))),
    ("cycle", damaged(lambda h, r: r.update({1: (ord("b"), 0)}))),
    ("shared record", damaged(lambda h, r: h.update({6: 1}))),
    ("through a free record", damaged(lambda h, r: r.update({1: (ord("b"), 7)}))),
    ("KeyCode 600", damaged(lambda h, r: r.update({1: (600, -1)}))),
]
for what, data in BAD:
    work = fresh()
    write(work, "bad.mac", data)
    rows = run(work, 's+f3 "bad.mac" enter')
    check(f"refused {what}: message", warning_shown(rows, "file 'bad.mac' is not a macro file"),
          rows[23])
    run(work, 's+f3 "bad.mac" enter "k" a+q c+f3 "after.mac" enter s+f2 f3')
    check(f"refused {what}: a+q", read(work, "a.txt") == b"\x86\n", repr(read(work, "a.txt")))
    check(f"refused {what}: store", read(work, "after.mac") == SHIPPED)

# Answers that match nothing (a directory or a pattern that matches opens the browser).
for answer in ["missing.mac", "*.mac", "sub/*.mac"]:
    work = fresh()
    os.mkdir(os.path.join(work, "sub"))
    rows = run(work, f's+f3 "{answer}" enter')
    check(f"load {answer}", warning_shown(rows, "Invalid path or file name"), rows[23])

# A full disk, and failing writes, syncs and renames: the message, the old file whole, no
# temporary file left.
work = fresh()
# A device fault (a write to /dev/full, EIO) opens the critical-error dialog, which is the
# message: it is answered with Quit; an ordinary failure shows the warning.
rows = run(work, 'c+f3 "/dev/full" enter "y" "q"')
check("save to /dev/full", not any("cannot write" in r or "Abort" in r for r in rows), rows[23])
for faults in ["write:m.mac:28", "close:m.mac:5", "fsync:m.mac:5", "rename:m.mac:13",
               "open:m.mac:13"]:
    work = fresh()
    write(work, "m.mac", b"old contents")
    device_fault = faults.endswith(":5")
    rows = run(work, 'c+f3 "m.mac" enter "y"' + (' "q"' if device_fault else ''), faults=faults)
    if not device_fault:
        check(f"save with {faults}: message", warning_shown(rows, "cannot write to 'm.mac'"),
              rows[23])
    check(f"save with {faults}: old file", read(work, "m.mac") == b"old contents")
    check(f"save with {faults}: leftovers", sorted(os.listdir(work)) == [".keys", "a.txt", "m.mac"],
          str(os.listdir(work)))

# A read error half-way through loading: the message, and the store as it was.
work = fresh()
write(work, "m.mac", layout(*one))
# EIO on a file is a device fault: the dialog comes first, answered with Quit.
rows = run(work, 's+f3 "m.mac" enter "q"', faults="read:m.mac:5:2000")
check("load read error: message", warning_shown(rows, "error reading file 'm.mac'"), rows[23])
run(work, 's+f3 "m.mac" enter "q" "k" a+q a+f c+f3 "after.mac" enter s+f2 f3',
    faults="read:m.mac:5:2000")
check("load read error: keys", read(work, "a.txt") == b"\x86\n", repr(read(work, "a.txt")))
check("load read error: store", read(work, "after.mac") == SHIPPED)

for p in problems:
    print("FAIL", p)
sys.exit(1 if problems else 0)
