#!/usr/bin/env python3
"""kwecfg's screens from a real keyboard: the colour editor (arrows, PgUp, F2, F3, F10) with
its colours seen by the terminal, the key screen (F5, Enter, F7, F8 to a stand-in spooler,
PgDn, PgUp, Esc in the command list, F10), the modes form (arrows, F10), the installers'
Exit choice; then a NO_COLOR run that edits the monochrome set.

usage: kwecfg_screens_session_test.py KWE KWECFG
"""
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenario"))
from tmux_session import TmuxSession  # noqa: E402
import kwecfg_stage  # noqa: E402

SPOOLER = "#!/bin/sh\nexec cat > \"$KWE_PRINTED\"\n"


def area_of(path):
    data = open(path, "rb").read()
    base = kwecfg_stage.find_area(data)
    return data[base:base + kwecfg_stage.AREA_SIZE]


def color(area, colour_set, entry):
    return struct.unpack_from("<h", area, kwecfg_stage.COLORS + 8 + 28 * colour_set + 2 * entry)[0]


def mode(area, name):
    at = kwecfg_stage.MODES + 8 + 2 * kwecfg_stage.MODE_FIELDS.index(name)
    return struct.unpack_from("<h", area, at)[0]


def prepare(session):
    work = session.directory
    os.mkdir(os.path.join(work, "bin"))
    shutil.copy2(KWE, os.path.join(work, "bin", "kwe"))
    shutil.copy2(KWECFG, os.path.join(work, "bin", "kwecfg"))
    os.mkdir(os.path.join(work, "spool"))
    with open(os.path.join(work, "spool", "lpr"), "w") as f:
        f.write(SPOOLER)
    os.chmod(os.path.join(work, "spool", "lpr"), 0o755)
    return work


def start_kwecfg(session):
    session.type_line("PATH=$PWD/spool:$PATH KWE_PRINTED=$PWD/printed bin/kwecfg; "
                      "echo kwecfg-ended-$?")
    session.wait_for_text("Enter kwe executable file name")
    session.send("Enter")
    session.wait_for_text("7.  Exit")


def row_with(session, text, colours=False):
    for row in session.capture(colours).split("\n"):
        if text in re.sub(r"\x1b\[[0-9;:]*m", "", row):
            return row
    return ""


def colour_session(failures):
    with TmuxSession() as session:
        work = prepare(session)
        fresh = area_of(os.path.join(work, "bin", "kwe"))
        session.start("")
        start_kwecfg(session)

        # Colours: F3 after changes writes nothing.
        session.send("1")
        session.wait_for_text("Sample Help Screen")
        session.send("Right")
        session.wait_for_text("*113*")
        session.send("F3")
        session.wait_for_text("7.  Exit")
        if area_of(os.path.join(work, "bin", "kwe")) != fresh:
            failures.append("F3 on the colour screen wrote")

        # Right on Help screen, PgUp on File Header: the terminal shows the new attribute.
        session.send("1")
        session.wait_for_text("Sample Help Screen")
        session.send("Down")
        session.wait_for_text("* 64*")
        before = row_with(session, "File Header *", colours=True)
        session.send("PPage")
        session.wait_for_text("* 48*")
        after = row_with(session, "File Header *", colours=True)
        if before == after or "\x1b[" not in after:
            failures.append(f"the value's colour did not change: {before!r} {after!r}")
        session.send("Up", "Right")
        session.wait_for_text("*113*")
        session.send("F2")  # kwecfg's defaults, then the same changes again
        session.wait_for_text("* 26*")
        session.send("Right", "Down", "PPage", "NPage", "PPage")
        session.wait_for_text("* 59*")
        session.send("F10")
        session.wait_for_text("7.  Exit")
        area = area_of(os.path.join(work, "bin", "kwe"))
        if (color(area, 1, 6), color(area, 1, 0)) != (27, 59):
            failures.append(f"colours saved {color(area, 1, 6)}, {color(area, 1, 0)}")
        if area[kwecfg_stage.COLORS + 8:kwecfg_stage.COLORS + 36] != \
                fresh[kwecfg_stage.COLORS + 8:kwecfg_stage.COLORS + 36]:
            failures.append("the monochrome set changed")

        # Keys: F2 gets Help; the listing goes to a file and to the spooler.
        session.send("2")
        session.wait_for_text("Current Function")
        session.send("Down", "F5")
        session.wait_for_text("Available Functions")
        session.send("NPage", "PPage", "Escape")
        session.wait_for(lambda: "Available Functions" not in session.capture(), 5,
                         "the command list to close")
        session.send("F5")
        session.wait_for_text("Available Functions")
        session.send("Down", "Enter")
        session.wait_for(lambda: re.search(r"\*\s+F2\s+Help", session.capture()), 5,
                         "F2 marked and bound to Help")
        session.send("F7")
        session.wait_for_text("File name for key def's :")
        session.type_line("keys.txt")
        session.wait_for(lambda: "File name" not in session.capture(), 5, "the listing")
        session.send("F8")
        session.wait_for(lambda: os.path.exists(os.path.join(work, "printed")) and
                         open(os.path.join(work, "printed"), "rb").read().endswith(b"\f"),
                         10, "the printed listing")
        session.send("NPage", "NPage", "PPage", "Up", "F10")
        session.wait_for_text("7.  Exit")
        area = area_of(os.path.join(work, "bin", "kwe"))
        if area[kwecfg_stage.KEYS + 8 + 60] != 1:
            failures.append(f"F2 is bound to {area[kwecfg_stage.KEYS + 8 + 60]}")
        listing = open(os.path.join(work, "keys.txt"), "rb").read()
        printed = open(os.path.join(work, "printed"), "rb").read()
        if listing.count(b"\n") != 233 or printed != listing + b"\f":
            failures.append("the listing and the printed lines differ")

        # Modes: Insert off, F10.
        session.send("4")
        session.wait_for_text("Default editor modes")
        session.send("Right")
        session.wait_for_text("Overwrite")
        session.send("Down", "Up", "F10")
        session.wait_for_text("7.  Exit")
        if mode(area_of(os.path.join(work, "bin", "kwe")), "InsertMode") != 0:
            failures.append("InsertMode was not saved")

        # The installers' Exit choice, then the menu's.
        for choice, text in (("3", "1. Install a new help screen."),
                             ("5", "1. Install a macro file.")):
            session.send(choice)
            session.wait_for_text(text)
            session.send("2")
            session.wait_for_text("7.  Exit")
        session.send("7")
        session.wait_for_text("kwecfg-ended-0")


def monochrome_session(failures):
    with TmuxSession(environment={"NO_COLOR": "1"}) as session:
        work = prepare(session)
        fresh = area_of(os.path.join(work, "bin", "kwe"))
        session.start("")
        start_kwecfg(session)
        session.send("1")
        session.wait_for_text("Sample Help Screen")
        session.send("Right", "Right")  # 08h shows nothing on a monochrome display; 09h does
        session.wait_for_text("*  9*")
        session.send("F10")
        session.wait_for_text("7.  Exit")
        area = area_of(os.path.join(work, "bin", "kwe"))
        if color(area, 0, 6) != 9 or area[kwecfg_stage.COLORS + 36:kwecfg_stage.COLORS + 64] != \
                fresh[kwecfg_stage.COLORS + 36:kwecfg_stage.COLORS + 64]:
            failures.append("NO_COLOR did not edit set 0 alone")
        session.send("7")
        session.wait_for_text("kwecfg-ended-0")


def main():
    failures = []
    colour_session(failures)
    monochrome_session(failures)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    KWE, KWECFG = (os.path.abspath(p) for p in sys.argv[1:3])
    sys.exit(main())
