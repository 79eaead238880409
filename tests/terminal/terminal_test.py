"""Terminal tests: the real kwe in tmux. Usage: terminal_test.py KWE TEST [ARG]."""
import os
import re
import signal
import subprocess
import sys
import time

from tmux_session import TmuxSession

# A line of the key check list: number, bytes, reading, shift byte, KeyCode.
LINE = re.compile(r"^\s*(\d+)  ((?:[0-9A-F]{2} )+(?:\.\.\.)?)\s+([0-9A-F]{4})  ([0-9A-F]{2})\s+(\d+)")

# tmux key name -> KeyCode, for keys every terminal can tell apart.
COMMON_KEYS = [
    ("a", 97), ("z", 122), ("A", 65), ("1", 49), ("!", 33), ("Space", 32),
    ("C-a", 431), ("C-c", 433), ("C-z", 456), ("C-2", 430), ("C-6", 460), ("C-Space", 430),
    ("M-a", 286), ("M-z", 300), ("M-A", 488), ("M-Q", 474), ("M-1", 376), ("M-!", 462),
    ("M-=", 387), ("M-C-a", 286), ("M-,", 307), ("M-/", 309),
    ("F1", 315), ("F2", 316), ("F3", 317), ("F4", 318), ("F5", 319), ("F6", 320),
    ("F7", 321), ("F8", 322), ("F9", 323), ("F10", 324), ("F11", 389), ("F12", 390),
    ("S-F1", 340), ("S-F10", 349), ("S-F11", 391), ("S-F12", 392),
    ("C-F1", 350), ("C-F5", 354), ("C-F11", 393), ("C-F12", 394),
    ("M-F1", 360), ("M-F10", 369), ("M-F11", 395), ("M-F12", 396),
    ("C-S-F2", 351),
    ("Up", 328), ("Down", 336), ("Left", 331), ("Right", 333), ("Home", 327), ("End", 335),
    ("IC", 338), ("DC", 339), ("PPage", 329), ("NPage", 337),
    ("C-Up", 397), ("C-Down", 401), ("C-Left", 371), ("C-Right", 372), ("C-Home", 375),
    ("C-End", 373), ("C-PPage", 388), ("C-NPage", 374), ("C-DC", 403), ("C-IC", 402),
    ("S-Up", 328), ("S-Left", 331), ("C-S-Left", 426), ("C-S-Right", 427),
    ("C-S-End", 428), ("C-S-NPage", 429),
    ("M-Up", 408), ("M-Down", 416), ("M-Left", 411), ("M-Right", 413), ("M-Home", 407),
    ("M-End", 415), ("M-PPage", 409), ("M-NPage", 417), ("M-IC", 418), ("M-DC", 419),
    ("Enter", 262), ("BSpace", 265), ("Tab", 268), ("BTab", 271), ("Escape", 258),
    ("M-Enter", 284), ("M-BSpace", 270), ("M-Tab", 421),
    ("KP-", 423), ("KP+", 424), ("KPEnter", 285), ("KP*", 42), ("KP/", 47),
]

def cell_colours(capture):
    """The foreground and background (ANSI numbers, -1 the terminal's own) of every cell of
    each row of a tmux capture with colours, reverse video applied. The capture names only what
    changes from cell to cell, across rows too, so it is read from the start."""
    pen = {"fg": -1, "bg": -1, "reverse": False}

    def apply(params):
        for part in (params or "0").split(";"):
            v = int(part or 0)
            if v == 0:
                pen.update(fg=-1, bg=-1, reverse=False)
            elif v in (7, 27):
                pen["reverse"] = v == 7
            elif 30 <= v <= 37 or 90 <= v <= 97:
                pen["fg"] = v - 30 if v < 90 else v - 90 + 8
            elif 40 <= v <= 47 or 100 <= v <= 107:
                pen["bg"] = v - 40 if v < 100 else v - 100 + 8
            elif v in (39, 49):
                pen["fg" if v == 39 else "bg"] = -1

    sgr = re.compile(r"\x1b\[([0-9;]*)m")
    rows = []
    for line in capture.split("\n"):
        cells = []
        at = 0
        while at < len(line):
            match = sgr.match(line, at)
            if match is not None:
                apply(match.group(1))
                at = match.end()
                continue
            fg, bg = pen["fg"], pen["bg"]
            cells.append((line[at], (bg, fg) if pen["reverse"] else (fg, bg)))
            at += 1
        rows.append(cells)
    return rows


def first_cell_colours(capture):
    """The colours of the first cell of each row (see cell_colours), None for an empty row."""
    return [cells[0][1] if cells else None for cells in cell_colours(capture)]


# Last: a keypad digit shows Num Lock is on, and grey minus is then the minus character.
NUM_LOCK_KEYS = [("KP7", 55), ("KP0", 48), ("KP-", 45)]

# Keys that only extended keys tell apart from others.
EXTENDED_KEYS = [
    ("C-Enter", 264), ("S-Enter", 263), ("C-Tab", 404), ("C-BSpace", 267),
]

# Raw bytes of terminals tmux does not emulate: the kitty keyboard protocol and
# modifyOtherKeys in xterm's form.
RAW_SEQUENCES = [
    (b"\x1b[97;5u", 431), (b"\x1b[13;5u", 264), (b"\x1b[57414u", 285),
    (b"\x1b[57412u", 423), (b"\x1b[27;5;9~", 404), (b"\x1b[27;2;13~", 263),
    (b"\x1b[200~x\x1b[201~", 120),
]


class KeyCheck:
    def __init__(self, session, kwe):
        self.session = session
        self.count = 0
        session.start("%s --show-keys; echo kwe-status=$?" % kwe)
        session.wait_for_text("Esc twice ends")

    def last_line(self):
        for row in reversed(self.session.rows()):
            m = LINE.match(row)
            if m:
                return m
        return None

    def press(self, send):
        send()
        self.count += 1
        def arrived():
            m = self.last_line()
            return m if m and int(m.group(1)) >= self.count else None
        m = self.session.wait_for(arrived, what="key %d" % self.count)
        if int(m.group(1)) != self.count:
            raise AssertionError("one key made %d lines" % (int(m.group(1)) - self.count + 1))
        return m

    def finish(self):
        self.session.send("Escape")
        time.sleep(0.2)
        self.session.send("Escape")
        self.session.wait_for_text("kwe-status=0")


def check_keys(check, table, send_of):
    failures = []
    for key, expected in table:
        m = check.press(send_of(key))
        if int(m.group(5)) != expected:
            failures.append("%-12r bytes %-18s reading %s shift %s: KeyCode %s, expected %d"
                            % (key, m.group(2).strip(), m.group(3), m.group(4), m.group(5),
                               expected))
    return failures


def test_decoding(kwe, extended):
    with TmuxSession(extended_keys=extended) as session:
        check = KeyCheck(session, kwe)
        table = COMMON_KEYS + (EXTENDED_KEYS if extended == "on" else [])
        failures = check_keys(check, table, lambda key: lambda: session.send(key))
        failures += check_keys(check, RAW_SEQUENCES,
                               lambda data: lambda: session.send_hex(data))
        failures += check_keys(check, NUM_LOCK_KEYS, lambda key: lambda: session.send(key))
        # Alt+Esc (KeyCode 257) ends the check, as Esc twice in one read does.
        session.send("M-Escape")
        session.wait_for_text("kwe-status=0")
    return failures


def test_restore(kwe):
    with TmuxSession() as session:
        session.start("stty -g > before; %s --show-keys; echo kwe-status=$?; "
                      "stty -g > after; cmp before after && echo same-$((6*7))" % kwe)
        session.wait_for_text("Esc twice ends")
        alternate = session.display("#{alternate_on}")
        session.send("C-c")
        session.send("Escape")
        time.sleep(0.2)
        session.send("Escape")
        session.wait_for_text("kwe-status=0")
        failures = []
        if alternate != "1":
            failures.append("kwe did not use the alternate screen")
        # cmp says "differ" or the shell prints same-42 (not on the command line itself).
        session.wait_for(lambda: "same-42" in session.capture() or "differ" in
                         session.capture(), what="the stty comparison")
        if "same-42" not in session.capture():
            failures.append("terminal settings differ after kwe ended")
        if session.display("#{alternate_on}") != "0":
            failures.append("the primary screen is not back")
        if session.display("#{cursor_flag}") != "1":
            failures.append("the cursor is still hidden")
        if "Esc twice ends" in session.capture():
            failures.append("kwe's screen is still shown")
    return failures


def kwe_pid(session):
    """The kwe started by the pane's shell."""
    shell = session.display("#{pane_pid}")
    def find():
        found = subprocess.run(["pgrep", "-P", shell, "-x", "kwe"], capture_output=True,
                               text=True).stdout.split()
        return found[0] if found else None
    return session.wait_for(find, what="the kwe process")


def test_signals(kwe):
    """Stop and continue, resizing, and SIGTERM, each with the terminal given back."""
    failures = []
    with TmuxSession() as session:
        # One command per line: a shell goes on with a list when a job in it stops.
        session.start("stty -g > before")
        session.type_line("%s --show-keys" % kwe)
        session.wait_for_text("Esc twice ends")
        pid = kwe_pid(session)

        os.kill(int(pid), signal.SIGTSTP)
        session.wait_for(lambda: session.display("#{alternate_on}") == "0",
                         what="the primary screen while stopped")
        session.type_line("fg")
        session.wait_for_text("Esc twice ends")
        session.send("a")
        session.wait_for(lambda: re.search(r"^\s+1  61 ", session.capture(), re.M),
                         what="a key after resuming")

        # Too small: a notice; large enough again: the list as it was.
        session.tmux("resize-window", "-x", "39", "-y", "11")
        session.wait_for_text("smaller than 40 x 12")
        session.tmux("resize-window", "-x", "80", "-y", "25")
        session.wait_for(lambda: re.search(r"^\s+1  61 ", session.capture(), re.M),
                         what="the list after the terminal grew again")

        # SIGINT from outside is the break key: the BIOS's 0000h reading, KeyCode 256.
        os.kill(int(pid), signal.SIGINT)
        session.wait_for(lambda: re.search(r"^\s+2  \s+0000  00  256", session.capture(), re.M),
                         what="the break reading")

    # Each way of ending gives the terminal back with the exit status of the signal.
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT):
        with TmuxSession() as session:
            session.start("stty -g > before")
            session.type_line("%s --show-keys" % kwe)
            session.wait_for_text("Esc twice ends")
            os.kill(int(kwe_pid(session)), sig)
            session.wait_for(lambda: session.display("#{alternate_on}") == "0",
                             what="the primary screen after %s" % sig.name)
            session.type_line("echo kwe-status=$?; stty -g > after; cmp before after && "
                              "echo same-$((6*7))")
            session.wait_for_text("kwe-status=%d" % (128 + sig))
            session.wait_for_text("same-42")
            if session.display("#{cursor_flag}") != "1":
                failures.append("the cursor is hidden after %s" % sig.name)
    return failures


def test_render(kwe):
    failures = []
    with TmuxSession() as session:
        session.start("%s --show-keys" % kwe)
        session.wait_for_text("Esc twice ends")
        rows = session.rows()
        if not rows[0].startswith(" kwe key check"):
            failures.append("title row: %r" % rows[0])
        capture = session.capture(colours=True)
        coloured = first_cell_colours(capture)
        # The title is black on light grey (attribute 70h), the headings bright white.
        if coloured[0] != (0, 7):
            failures.append("title colours: %r" % capture.split("\n")[0][:40])
        if coloured[1][0] != 15:
            failures.append("heading colours: %r" % capture.split("\n")[1][:40])
        session.send_hex(b"\xe2\x95\x94") # a pasted box corner is shown as one
        session.wait_for(lambda: re.search(r"00C9", session.capture()), what="the corner key")
        session.send("Escape")
        time.sleep(0.2)
        session.send("Escape")
    failures += test_first_screen(kwe)
    return failures


def test_first_screen(kwe):
    """A file's first screen: header, ruler, text, end-of-file marker and status line,
    with the shipped colour set (header and status line black on red, 40h)."""
    failures = []
    with TmuxSession() as session:
        with open(os.path.join(session.directory, "a.txt"), "w") as f:
            f.write("first line\n\tsecond\n")
        session.start("%s a.txt" % kwe)
        session.wait_for_text("End of File")
        rows = session.rows()
        want = {0: " 1a  a.txt", 2: "first line", 3: "\u25cbsecond",
                4: "<=======   End of File   =======>", 24: " F=1  W=1"}
        for row, text in want.items():
            if not rows[row].startswith(text):
                failures.append("first screen row %d: %r, expected %r" % (row, rows[row], text))
        capture = session.capture(colours=True)
        coloured = first_cell_colours(capture)
        for row in (0, 24):
            if coloured[row] != (0, 1): # black on red, in its places or in reverse video
                failures.append("row %d colours: %r" % (row, capture.split("\n")[row][:40]))
        session.send("F3")
    return failures


def test_sign_on(kwe):
    failures = []
    with TmuxSession() as session:
        session.start("%s" % kwe)
        # The sign-on box, drawn from row 2, column 11, while kwe asks for a file name.
        def shown():
            return session.rows()[2][11:12].strip() != ""
        session.wait_for(shown, timeout=5, what="the sign-on box")
        rows = session.rows()
        if not rows[23].startswith("File name to edit : "):
            failures.append("row 23 is %r, not the file-name prompt" % rows[23])
        corner = rows[2][11]
        if corner not in "\u250c\u2554\u2552\u2553":
            failures.append("sign-on corner %r at row 2, column 11" % corner)
        if rows[3][11] not in "\u2502\u2551":
            failures.append("sign-on side %r at row 3, column 11" % rows[3][11])
    return failures


def test_moves(kwe):
    """What the terminal is asked to move rather than draw again (characters inserted and
    deleted inside a row, rows scrolled up and down inside the window) ends on the screen
    the file gives."""
    failures = []
    lines = ["%02d " % n + "abcdefghij klmnopqrst uvwxyzabcd efghijklmn opqrstuvwx"
             for n in range(1, 61)]
    with TmuxSession() as session:
        with open(os.path.join(session.directory, "m.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        session.start("%s m.txt" % kwe)
        session.wait_for_text("01 abcdefghij")

        def text_rows():
            # Rows 2 to 23 of the window: each must be the next line of the file.
            return [r.rstrip() for r in session.rows()[2:24]]

        def consecutive(what):
            rows = text_rows()
            first = lines.index(rows[0]) if rows[0] in lines else -1
            if first < 0 or rows != lines[first:first + len(rows)]:
                failures.append("%s: rows %r" % (what, rows[:3]))

        session.send("Right", "Right", "Right", "X", "Y")
        session.wait_for(lambda: session.rows()[2].startswith("01 XYabcdefghij"),
                         what="two characters inserted")
        session.send("DC", "DC")
        session.wait_for(lambda: session.rows()[2].startswith("01 XYcdefghij"),
                         what="two characters deleted")
        session.send("BSpace", "BSpace", "Left", "Left")
        session.send(*(["Down"] * 30))
        session.wait_for(lambda: session.rows()[23].startswith("31 "), what="the scroll down")
        lines[0] = "01 cdefghij klmnopqrst uvwxyzabcd efghijklmn opqrstuvwx"
        consecutive("after scrolling down")
        session.send(*(["C-Up"] * 5))
        session.wait_for(lambda: session.rows()[23].startswith("26 "), what="the scroll up")
        consecutive("after scrolling up")
        session.send("F3")
    return failures


def test_frames(kwe):
    """Keys one at a time, each frame shown before the next key: the cursor moving down to the
    bottom row and the window scrolling a line at a time, panned and scrolled both ways,
    characters typed, a page down. After each step the window shows consecutive lines of the
    file, the cursor line in its colour (cyan on black) and the lines around it in theirs
    (light grey on black), and the header shows the position."""
    failures = []
    lines = ["%03d " % n + "".join(chr(97 + (n * 7 + c) % 26) if c % 9 else " "
                                   for c in range(56)) for n in range(1, 121)]
    with TmuxSession() as session:
        with open(os.path.join(session.directory, "f.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        session.start("%s f.txt" % kwe)
        session.wait_for_text("001 ")

        def step(key, line, col, what):
            session.send(key)
            try:
                position = " %d:%d" % (line, col)
                session.wait_for(lambda: session.rows()[0].rstrip().endswith(position), what=what)
            except Exception as error: # the header never showed the position
                failures.append("%s: %s" % (what, error))
                return False
            rows = [r.rstrip() for r in session.rows()[2:24]]
            first = lines.index(rows[0]) if rows[0] in lines else -1
            if first < 0 or rows != lines[first:first + len(rows)]:
                failures.append("%s: rows %r" % (what, rows[:2]))
                return False
            cursor_row = 2 + (line - 1 - first)
            cells = cell_colours(session.capture(colours=True))
            for row in range(2, 24):
                want = (6, 0) if row == cursor_row else (7, 0)
                if row != cursor_row and first + row - 1 in dirty:
                    want = (15, 0)
                # Every cell on black, every character in the line's colour (a blank's
                # foreground is not seen). tmux leaves out the blanks at the end of a row.
                wrong = [col for col, (char, (fg, bg)) in enumerate(cells[row])
                         if bg != 0 or (char != " " and fg != want[0])]
                if wrong:
                    failures.append("%s: row %d column %d in %r, not %r"
                                    % (what, row, wrong[0], cells[row][wrong[0]][1], want))
                    return False
            return True

        dirty = set() # the lines typed in (white on black)
        line = 1
        for _ in range(30): # down to the bottom row (row 23 shows line 22), then scrolling
            line += 1
            if not step("Down", line, 1, "Down to line %d" % line):
                return failures
        for key, change in (("C-Down", 1), ("C-Down", 1), ("C-Up", -1), ("KP+", 0), ("KP-", 0)):
            line += change
            if not step(key, line, 1, "%s to line %d" % (key, line)):
                return failures
        dirty.add(line)
        for n, char in enumerate("xyz"):
            lines[line - 1] = lines[line - 1][:n] + char + lines[line - 1][n:]
            if not step(char, line, n + 2, "typing %s" % char):
                return failures
        for key in ("Down", "Up", "Up", "Down", "Down"): # the typed line moves off the cursor
            line += 1 if key == "Down" else -1
            if not step(key, line, 4, "%s to line %d" % (key, line)):
                return failures
        line += 22 - 1 # a page down: the cursor keeps its row
        if not step("NPage", line, 4, "PgDn to line %d" % line):
            return failures
        session.send("F3")
    return failures


def main():
    kwe, name = sys.argv[1], sys.argv[2]
    if name == "decoding":
        failures = test_decoding(kwe, sys.argv[3])
    elif name == "restore":
        failures = test_restore(kwe)
    elif name == "signals":
        failures = test_signals(kwe)
    elif name == "render":
        failures = test_render(kwe)
    elif name == "sign_on":
        failures = test_sign_on(kwe)
    elif name == "moves":
        failures = test_moves(kwe)
    elif name == "frames":
        failures = test_frames(kwe)
    else:
        sys.exit("unknown test " + name)
    for f in failures:
        print("FAIL", f)
    print("%s: %d failures" % (name, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
