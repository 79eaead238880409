"""The kwecfg stage of a scenario case: kwecfg headless on a fresh copy of kwe, before kwe.

A case with a `cfg_keys` file gets a folder bin/ in its working directory holding copies of
kwe and kwecfg side by side (so that Enter at kwecfg's first prompt names that kwe). kwecfg
runs there with --keys=cfg_keys; the kwe stage of the case then runs bin/kwe, as patched.

  cfg_keys     kwecfg's keys, in the macro-text notation
  cfg_setup    steps before kwecfg runs, one per line:
                 chmod MODE PATH        (octal mode)
                 doc NAME               copies the project's docs/NAME in
                 cut FROM TO            TO: the bytes of FROM up to the middle of its area
                 fifo NAME              a FIFO that no one writes
                 mode FIELD VALUE       sets a ModeSettings word of bin/kwe by its field name
                 key NAME FUNCTION      sets the KeyTable entry of a key of bin/kwe
                                        (the copy the checks below call fresh)
  cfg_status   kwecfg's expected exit status (default 0)
  cfg_stdout   lines that kwecfg's standard output must hold, in this order; a line "==> "
               alone means the output holds no echo of a bad configuration line
  cfg_stderr   text that kwecfg's standard error must contain
  cfg_rows     checks of kwecfg's final screen, as `rows`
  area         checks of bin/kwe's configuration area afterwards, one per line:
                 unchanged              the file is byte for byte the fresh copy
                 blocks-only            only the six blocks kwecfg writes differ
                 key NAME FUNCTION      the KeyTable entry of a key (a number)
                 macro NAME CODE ...    the strokes of a key's macro; "macro NAME none"
                 twokey FIRST SECOND FUNCTION   an entry of the TwoKeyTable (numbers)
                 twokeys N              the number of TwoKeyTable entries in use
                 color SET INDEX VALUE  a ColorTable word
                 mode FIELD VALUE       a ModeSettings word by its field name
                 sort TABLE BYTE VALUE  a byte of CaseIgnore or CaseMatch
                 free N                 free MacroBuffer records
                 same BLOCK             sort, modes, colors, keys or twokeys as in the fresh copy;
                                        colors0 and colors1 for one colour set
                 help LINE TEXT         a HelpImage line (from 0) up to its first NUL, as latin-1
                 help-from LINE         the HelpImage lines from LINE on as in the fresh copy
                 same keys-or-playback  the KeyTable as in the fresh copy, but for keys with a
                                        macro that now hold PlayBack (126) instead of 0
                 same playable-macros   every key that plays a macro (fresh KeyTable entry 0 or
                                        126) plays the same strokes, and no other key has one
"""
import os
import re
import shutil
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = os.path.join(HERE, "..", "..", "common", "names.hpp")

# Offsets in the area, from its start (the layout shared by both programs).
SORT, MODES, COLORS, MACROS, KEYS, TWO_KEYS, MARK = 0, 512, 578, 1182, 6114, 6378, 11608
AREA_SIZE = 14262
BLOCKS = [(SORT, 512), (MODES, 66), (COLORS, 64), (MACROS, 4616), (KEYS, 264), (TWO_KEYS, 776)]
MARKERS = [(MODES, b"$ modes\0"), (COLORS, b"$colors\0"), (MACROS, b"$macbuf\0"),
           (KEYS, b"$  keys\0"), (TWO_KEYS, b"$twokey\0"), (MARK, b"Configuration area mark\0")]
MODE_FIELDS = ["reserved_8", "SyncMode", "SyncGuard", "RecordingMode", "InsertMode",
               "IndentMode", "PTabSize", "LTabSize", "SmartTabMode", "InflateTabs",
               "InitialCaseMode", "EnhancedKeyboard", "CursorStyle", "EndOfFileText",
               "ControlZ", "EndOfLineStyle", "TrimTrailingBlanks", "DisplayEndOfLine",
               "WordWrapMode", "LeftMargin", "ParagraphMargin", "RightMargin",
               "JustifyRightMargin", "reserved_54", "UndoDepth", "Backups", "Ruler",
               "DateStyle", "TimeStyle"]


def key_indices():
    text = open(NAMES, encoding="utf-8").read()
    table = text[text.index("KEY_NAMES[KEY_NAME_COUNT]"):]
    table = table[:table.index("};")]
    return {m.group(1).replace("\\\\", "\\").lower(): int(m.group(2))
            for m in re.finditer(r'\{"((?:[^"\\]|\\.)*)",\s*(\d+)\}', table)}


def find_area(data):
    found = []
    at = data.find(MARKERS[0][1])
    while at >= 0:
        base = at - MARKERS[0][0]
        if base >= 0 and base + AREA_SIZE <= len(data) and all(
                data[base + o:base + o + len(m)] == m for o, m in MARKERS):
            found.append(base)
        at = data.find(MARKERS[0][1], at + 1)
    return found[0] if len(found) == 1 else -1


def word(area, offset):
    return struct.unpack_from("<h", area, offset)[0]


def macro_strokes(area, index):
    record = word(area, MACROS + 8 + 2 * index)
    if record == 1025:
        return "none"
    strokes = []
    while 0 <= record < 1024 and len(strokes) <= 1024:
        strokes.append(word(area, MACROS + 520 + 4 * record))
        record = word(area, MACROS + 520 + 4 * record + 2)
    return " ".join(str(s) for s in strokes)


SAME = {"sort": (SORT, 512), "modes": (MODES, 66), "colors": (COLORS, 64), "keys": (KEYS, 264),
        "twokeys": (TWO_KEYS, 776), "colors0": (COLORS + 8, 28), "colors1": (COLORS + 36, 28)}
HELP, HELP_LINE = 12237, 81


def playable(area):
    return {i: macro_strokes(area, i) for i in range(256)
            if area[KEYS + 8 + i] in (0, 126) and macro_strokes(area, i) != "none"}


def same_problems(what, old, new):
    if what in SAME:
        offset, size = SAME[what]
        if old[offset:offset + size] != new[offset:offset + size]:
            return [f"area: {what} differs from the fresh copy"]
    elif what == "keys-or-playback":
        for i in range(256):
            a, b = old[KEYS + 8 + i], new[KEYS + 8 + i]
            if a != b and not (a == 0 and b == 126 and macro_strokes(new, i) != "none"):
                return [f"area: KeyTable entry {i} is {b}, was {a}"]
    elif what == "playable-macros":
        if playable(old) != playable(new):
            return [f"area: playable macros {playable(new)}, were {playable(old)}"]
    return []


def check_area(checks, fresh, patched):
    problems = []
    if "unchanged" in checks and patched != fresh:
        problems.append("the executable changed")
    base = find_area(patched)
    if base < 0:
        return problems + ["no configuration area in the patched kwe"]
    area = patched[base:base + AREA_SIZE]
    keys = key_indices()
    for check in checks:
        f = check.split()
        got = want = None
        if f[0] == "blocks-only":
            inside = bytearray(patched)
            for offset, size in BLOCKS:
                inside[base + offset:base + offset + size] = fresh[base + offset:base + offset + size]
            if len(patched) != len(fresh) or bytes(inside) != fresh:
                problems.append("bytes outside the six blocks changed")
        elif f[0] == "same":
            fresh_area = fresh[base:base + AREA_SIZE]
            problems += same_problems(f[1], fresh_area, area)
        elif f[0] == "key":
            got, want = area[KEYS + 8 + keys[f[1].lower()]], int(f[2])
        elif f[0] == "macro":
            got, want = macro_strokes(area, keys[f[1].lower()]), " ".join(f[2:])
        elif f[0] == "twokey":
            entries = [struct.unpack_from("<hhh", area, TWO_KEYS + 8 + 6 * i) for i in range(128)]
            if tuple(int(x) for x in f[1:4]) not in entries:
                problems.append(f"no two-key entry {f[1:4]}")
        elif f[0] == "twokeys":
            got = sum(1 for i in range(128) if word(area, TWO_KEYS + 8 + 6 * i) != 0)
            want = int(f[1])
        elif f[0] == "color":
            got, want = word(area, COLORS + 8 + 28 * int(f[1]) + 2 * int(f[2])), int(f[3])
        elif f[0] == "mode":
            got, want = word(area, MODES + 8 + 2 * MODE_FIELDS.index(f[1])), int(f[2])
        elif f[0] == "sort":
            got, want = area[SORT + (0 if f[1] == "CaseIgnore" else 256) + int(f[2])], int(f[3])
        elif f[0] == "help":
            line = area[HELP + HELP_LINE * int(f[1]):][:HELP_LINE]
            got = line[:line.index(0) if 0 in line else HELP_LINE].decode("latin-1")
            want = check.split(" ", 2)[2] if len(f) > 2 else ""
        elif f[0] == "help-from":
            at = HELP + HELP_LINE * int(f[1])
            if area[at:] != fresh[base + at:base + AREA_SIZE]:
                problems.append(f"area: help lines from {f[1]} differ from the fresh copy")
        elif f[0] == "free":
            got = sum(1 for r in range(1024) if word(area, MACROS + 520 + 4 * r + 2) == 1025)
            want = int(f[1])
        if got != want:
            problems.append(f"area: {check}: found {got}")
    return problems


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def run(case, work, kwe, kwecfg, check_rows, check_process, env=None):
    """Runs kwecfg for the case; returns (problems, path of the patched kwe)."""
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    patched = os.path.join(bin_dir, "kwe")
    shutil.copy2(kwe, patched)
    shutil.copy2(kwecfg, os.path.join(bin_dir, "kwecfg"))
    setup = os.path.join(case, "cfg_setup")
    for step in read_lines(setup) if os.path.exists(setup) else []:
        f = step.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "chmod":
            os.chmod(os.path.join(work, f[2]), int(f[1], 8))
        elif f[0] == "fifo":
            os.mkfifo(os.path.join(work, f[1]))
        elif f[0] == "doc":
            shutil.copy(os.path.join(HERE, "..", "..", "docs", f[1]), os.path.join(work, f[1]))
        elif f[0] in ("mode", "key"):
            data = bytearray(open(patched, "rb").read())
            if f[0] == "mode":
                at = find_area(data) + MODES + 8 + 2 * MODE_FIELDS.index(f[1])
                struct.pack_into("<h", data, at, int(f[2]))
            else:
                data[find_area(data) + KEYS + 8 + key_indices()[f[1].lower()]] = int(f[2])
            open(patched, "wb").write(data)
        elif f[0] == "cut":
            data = open(os.path.join(work, f[1]), "rb").read()
            with open(os.path.join(work, f[2]), "wb") as out:
                out.write(data[:find_area(data) + AREA_SIZE // 2])
    fresh = open(patched, "rb").read()
    screen_out = os.path.join(work, ".cfg-screen")
    run = subprocess.run([os.path.join(bin_dir, "kwecfg"),
                          "--keys=" + os.path.join(case, "cfg_keys"), "--screen=" + screen_out],
                         cwd=work, capture_output=True, timeout=120, env=env)
    problems = check_process(case, run, "cfg_")
    stdout = run.stdout.decode("utf-8", "replace")
    if os.path.exists(os.path.join(case, "cfg_stdout")):
        at = 0
        for line in read_lines(os.path.join(case, "cfg_stdout")):
            if line == "==> ":
                if "==> " in stdout:
                    problems.append("kwecfg echoed a line:\n" + stdout)
                continue
            found = stdout.find(line, at)
            if found < 0:
                problems.append(f"kwecfg stdout lacks {line!r} (in order):\n{stdout}")
                break
            at = found + len(line)
    if os.path.exists(os.path.join(case, "cfg_rows")):
        dump = open(screen_out, encoding="utf-8").read().splitlines() \
            if os.path.exists(screen_out) else []
        if len(dump) != 51:  # kwecfg's screen is always 80 x 25
            problems.append("kwecfg wrote no screen dump")
        else:
            problems += check_rows(os.path.join(case, "cfg_rows"), dump)
    if os.path.exists(screen_out):
        os.unlink(screen_out)
    if os.path.exists(os.path.join(case, "area")):
        checks = [c for c in read_lines(os.path.join(case, "area")) if c and not c.startswith("#")]
        problems += check_area(checks, fresh, open(patched, "rb").read())
    leftovers = [n for n in os.listdir(bin_dir) if n not in ("kwe", "kwecfg")]
    if leftovers:
        problems.append(f"kwecfg left files behind: {leftovers}")
    return problems, patched
