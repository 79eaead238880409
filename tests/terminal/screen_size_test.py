#!/usr/bin/env python3
"""The screen is the terminal's: kwe at 80 x 24, 132 x 43 and 200 x 50 uses every row and
column; a resize from 200 x 50 to 80 x 24 and back keeps two split windows, their cursors and
their text; the help screen and the directory list work at 80 x 24; --size=80x25 keeps the
classic box at the top left; kwecfg's 80 x 25 screens stand in the middle of a larger
terminal, keep their last row readable on 24 rows and wait for a resize below that.

usage: screen_size_test.py KWE KWECFG SHIM
"""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402

KWE, KWECFG, SHIM = (os.path.abspath(p) for p in sys.argv[1:4])


def write_text(session, name, lines):
    with open(os.path.join(session.directory, name), "w") as f:
        f.write("".join(line + "\n" for line in lines))


# 300 numbered lines of 250 characters: wider than any of the terminals.
LINES = ["%03d " % n + ("abcdefghij" * 25)[:246] for n in range(1, 301)]


def wait_rows(session, predicate, what):
    """The pane's rows once predicate(rows) holds."""
    found = []

    def holds():
        rows = session.all_rows()
        if predicate(rows):
            found.append(rows)
            return True
        return False
    session.wait_for(holds, 5, what)
    return found[0]


def status_row(rows):
    return rows[-1]


def check_sizes(failures):
    """The header of the first window on row 0, the status line on the last row, the text as
    wide as the terminal."""
    for columns, rows in ((80, 24), (132, 43), (200, 50)):
        with TmuxSession() as session:
            write_text(session, "wide.txt", LINES)
            session.start("%s wide.txt; echo ended-$?" % KWE, columns, rows)
            shown = wait_rows(session, lambda r: "wide.txt" in r[0] and "F=1" in r[-1],
                              "kwe at %dx%d" % (columns, rows))
            where = "%dx%d" % (columns, rows)
            if len(shown) != rows:
                failures.append("%s: %d rows captured" % (where, len(shown)))
            if not shown[0].startswith(" 1a  ") or not shown[0].rstrip().endswith("1:1"):
                failures.append("%s: header %r" % (where, shown[0]))
            if len(shown[0].rstrip()) != columns:
                failures.append("%s: the header does not reach the last column" % where)
            if shown[2] != LINES[0][:columns]:
                failures.append("%s: the first line is not as wide as the terminal: %r"
                                % (where, shown[2]))
            if shown[rows - 2] != LINES[rows - 4][:columns]:
                failures.append("%s: the last text row is %r" % (where, shown[rows - 2]))
            if not status_row(shown).startswith(" F=1  W=1 "):
                failures.append("%s: status line %r" % (where, status_row(shown)))
            session.send("F3")
            session.wait_for_text("ended-0")


def check_resize_round_trip(failures):
    """Two windows at 200 x 50, the terminal made 80 x 24 and 200 x 50 again."""
    with TmuxSession() as session:
        write_text(session, "wide.txt", LINES)
        session.start("%s wide.txt; echo ended-$?" % KWE, 200, 50)
        wait_rows(session, lambda r: "wide.txt" in r[0], "kwe at 200x50")
        for _ in range(20):
            session.send("Down")
        session.send("S-F8")  # SplitHorizontal: the lower window is current
        for _ in range(10):
            session.send("Down")
        for _ in range(150):
            session.send("Right")
        before = wait_rows(session, lambda r: "W=2" in r[-1] and "31:151" in "".join(r) and
                           r[-1].rstrip().endswith("i"), "two windows")
        cursor_before = (session.display("#{cursor_y}"), session.display("#{cursor_x}"))

        session.resize(80, 24)
        small = wait_rows(session, lambda r: len(r) == 24 and "W=2" in r[-1], "80x24")
        headers = [i for i, row in enumerate(small) if re.match(r" 1[ab]  wide\.txt", row)]
        if len(headers) != 2 or headers[0] != 0:
            failures.append("80x24: the two headers are on rows %r" % headers)
        elif not small[headers[0]].rstrip().endswith("21:1") or \
                not small[headers[1]].rstrip().endswith("31:151"):
            failures.append("80x24: the cursors moved: %r %r" % (small[headers[0]],
                                                                  small[headers[1]]))
        cursor_row = int(session.display("#{cursor_y}"))
        if not small[cursor_row].startswith(LINES[30][150 - int(session.display("#{cursor_x}")):][:10]):
            failures.append("80x24: the cursor is not on its line: %r" % small[cursor_row])

        session.resize(200, 50)
        try:
            session.wait_for(lambda: session.all_rows() == before, 5, "the same screen")
        except AssertionError:
            after = session.all_rows()
            failures.append("200x50 again: the screen differs:\n%s" % "\n".join(
                "%d: %r / %r" % (i, b, a) for i, (b, a) in enumerate(zip(before, after))
                if a != b))
        cursor_after = (session.display("#{cursor_y}"), session.display("#{cursor_x}"))
        if cursor_after != cursor_before:
            failures.append("the cursor was at %r, is at %r" % (cursor_before, cursor_after))
        session.send("F3")
        session.send("F3")
        session.wait_for_text("ended-0")


def check_fixed_screens_at_80x24(failures):
    """The help screen scrolls to its last line; the directory list lists and selects."""
    with TmuxSession() as session:
        write_text(session, "wide.txt", LINES[:5])
        for n in range(30):
            write_text(session, "f%02d.txt" % n, ["file %d" % n])
        session.start("%s wide.txt; echo ended-$?" % KWE, 80, 24)
        wait_rows(session, lambda r: "wide.txt" in r[0], "kwe at 80x24")
        session.send("F1")
        shown = wait_rows(session, lambda r: "Any key returns" in r[0], "the help screen")
        session.send("Down")
        shown = wait_rows(session, lambda r: "Define difference" in r[23],
                          "the help screen's last line")
        if "Any key returns" in shown[0]:
            failures.append("80x24: Down did not scroll the help screen")
        session.send("Escape")
        wait_rows(session, lambda r: r[0].startswith(" 1a  wide.txt"), "the windows again")

        session.send("C-F4")
        session.wait_for_text("Search path or pattern :")
        session.send("Enter")
        shown = wait_rows(session, lambda r: "File count" in r[7], "the directory list")
        if "┌" not in shown[5] or "└" not in shown[20] or "Cursor keys move" not in shown[19]:
            failures.append("80x24: the directory list's frame: %r" % shown[5:21])
        session.send("Down")  # past ../ and ./
        session.send("Down")
        session.wait_for_text("Selected file : f00.txt")
        session.send("Enter")
        wait_rows(session, lambda r: "f00.txt" in r[0] and "file 0" in r[2], "f00.txt opened")
        session.send("F3")
        session.send("F3")
        session.wait_for_text("ended-0")


def check_classic_box(failures):
    """--size=80x25 in a 100 x 30 terminal: the classic screen at the top left."""
    with TmuxSession() as session:
        write_text(session, "wide.txt", LINES[:40])
        session.start("%s --size=80x25 wide.txt; echo ended-$?" % KWE, 100, 30)
        shown = wait_rows(session, lambda r: "wide.txt" in r[0] and r[24].startswith(" F=1"),
                          "kwe --size=80x25")
        if len(shown[0].rstrip()) != 80 or not shown[24].startswith(" F=1"):
            failures.append("--size=80x25: the box is not at the top left: %r %r"
                            % (shown[0], shown[24]))
        if any(row[80:].strip() for row in shown) or any(row.strip() for row in shown[25:]):
            failures.append("--size=80x25: something drawn outside the box")
        session.resize(90, 26)  # a resize changes nothing in the box
        try:
            session.wait_for(lambda: session.all_rows()[:25] == [row[:90] for row in shown[:25]],
                             5, "the same box")
        except AssertionError:
            failures.append("--size=80x25: the box changed on a resize")
        session.send("F3")
        session.wait_for_text("ended-0")


def check_kwecfg(failures):
    """kwecfg centred at 132 x 43; at 80 x 24 its menu shows, and a failed commit's message
    on the last row stays readable; below 80 x 24 it asks for more and waits."""
    with TmuxSession(environment={"LD_PRELOAD": SHIM, "KWE_FAULTS": "rename:.kwe.:5:0:1"}) \
            as session:
        work = session.directory
        os.mkdir(os.path.join(work, "bin"))
        shutil.copy2(KWE, os.path.join(work, "bin", "kwe"))
        shutil.copy2(KWECFG, os.path.join(work, "bin", "kwecfg"))
        session.start("bin/kwecfg; echo kwecfg-ended-$?", 132, 43)
        session.wait_for_text("Enter kwe executable file name")
        session.send("Enter")
        shown = wait_rows(session, lambda r: "1.  Change colors" in "".join(r), "the menu")
        # The menu's row 5 on the terminal's row 5 + 9, its column 25 on column 25 + 26.
        if shown[14][51:68] != "1.  Change colors":
            failures.append("132x43: the menu is not in the middle: %r" % shown[14])

        session.resize(70, 20)
        session.wait_for_text("smaller than 80 x 24")
        session.resize(80, 24)
        shown = wait_rows(session, lambda r: "1.  Change colors" in r[5], "the menu at 80x24")
        session.send("4")
        session.wait_for_text("Default editor modes")
        session.send("Right")  # a change, so that F10 commits
        session.send("F10")  # the commit's rename fails once
        shown = wait_rows(session, lambda r: "Cannot write executable file" in r[23],
                          "the commit's message on row 23")
        session.send("x")
        wait_rows(session, lambda r: "1.  Change colors" in r[5], "the menu again")
        session.send("7")
        session.wait_for_text("kwecfg-ended-0")


def main():
    failures = []
    for check in (check_sizes, check_resize_round_trip, check_fixed_screens_at_80x24,
                  check_classic_box, check_kwecfg):
        try:
            check(failures)
        except AssertionError as e:
            failures.append("%s: %s" % (check.__name__, e))
    for f in failures:
        print("FAIL", f)
    print("screen_size: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
