#!/usr/bin/env python3
"""A macro file saved by kwe and installed by kwecfg: the patched kwe plays the same macros
on the same keys as a kwe that loads the file, saves the same store, and only the 4608 macro
bytes of the executable changed.

usage: kwecfg_macro_install.py KWE KWECFG
"""
import os
import shutil
import subprocess
import sys
import tempfile

KWE, KWECFG = (os.path.abspath(p) for p in sys.argv[1:3])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kwecfg_stage  # noqa: E402

# A home of the test's own: no settings file of the user running the tests is read.
_HOME = tempfile.TemporaryDirectory(prefix="kwe-home-")
os.environ["HOME"] = _HOME.name
os.environ["XDG_CONFIG_HOME"] = os.path.join(_HOME.name, ".config")
os.environ["XDG_STATE_HOME"] = os.path.join(_HOME.name, ".local", "state")

MACRO_BYTES = kwecfg_stage.MACROS + 8  # the macro file's place in the area
problems = []


def run_kwe(kwe, work, keys, name):
    with open(os.path.join(work, ".keys"), "w") as f:
        f.write(keys + "\n")
    with open(os.path.join(work, name), "w") as f:
        f.write("\n")
    result = subprocess.run([kwe, "--keys=.keys", "--screen=.screen", "--", name], cwd=work,
                            capture_output=True, timeout=60)
    if result.returncode != 0:
        problems.append(f"kwe {keys!r}: exit {result.returncode} {result.stderr!r}")
    rows = open(os.path.join(work, ".screen"), encoding="utf-8").read().splitlines()[2:23]
    return rows


with tempfile.TemporaryDirectory(prefix="kwecfg-macros-") as work:
    # Two recordings in an emptied store.
    run_kwe(KWE, work, 'c+esc a+f3 a+f "ab" enter a+f3 a+f3 a+g "cd" a+f3 c+f3 "m.mac" enter',
            "rec.txt")
    saved = open(os.path.join(work, "m.mac"), "rb").read()
    if len(saved) != 4608:
        problems.append(f"SaveMacro wrote {len(saved)} bytes")

    bin_dir = os.path.join(work, "bin")
    os.mkdir(bin_dir)
    shutil.copy2(KWE, os.path.join(bin_dir, "kwe"))
    shutil.copy2(KWECFG, os.path.join(bin_dir, "kwecfg"))
    fresh = open(os.path.join(bin_dir, "kwe"), "rb").read()
    with open(os.path.join(work, ".cfg"), "w") as f:
        f.write('enter "5" "1" "m.mac" enter enter "7"\n')
    result = subprocess.run([os.path.join(bin_dir, "kwecfg"), "--keys=.cfg"], cwd=work,
                            capture_output=True, timeout=60)
    if b"New macros successfully installed.  Press any key to continue." not in result.stdout:
        problems.append(f"kwecfg: {result.stdout!r} {result.stderr!r}")
    patched = open(os.path.join(bin_dir, "kwe"), "rb").read()
    base = kwecfg_stage.find_area(patched)
    at = base + MACRO_BYTES
    if patched[at:at + 4608] != saved:
        problems.append("the installed MacroBuffer is not the file")
    if len(patched) != len(fresh) or patched[:at] + patched[at + 4608:] != \
            fresh[:at] + fresh[at + 4608:]:
        problems.append("bytes outside the macro store changed")

    play = "a+f a+g a+g a+f"
    loaded = run_kwe(KWE, work, 's+f3 "m.mac" enter ' + play + ' c+f3 "loaded.mac" enter "y"',
                     "loaded.txt")
    installed = run_kwe(os.path.join(bin_dir, "kwe"), work,
                        play + ' c+f3 "installed.mac" enter "y"', "installed.txt")
    if loaded != installed:
        problems.append("the installed macros play otherwise than the loaded ones:\n" +
                        "\n".join(loaded) + "\n---\n" + "\n".join(installed))
    if not installed or not installed[0].startswith("ab"):
        problems.append("the installed a+f macro did not play:\n" + "\n".join(installed))
    for name in ("loaded.mac", "installed.mac"):
        path = os.path.join(work, name)
        if not os.path.exists(path) or open(path, "rb").read() != saved:
            problems.append(f"{name} is not the saved store")

for p in problems:
    print(p)
print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
sys.exit(1 if problems else 0)
