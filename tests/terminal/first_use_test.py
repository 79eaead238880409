#!/usr/bin/env python3
"""What a first session in a real terminal meets: a terminal made too small, a paste, the
key check's end and its notes on keys a terminal cannot tell apart.
Usage: first_use_test.py KWE TEST."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def write(session, name, text):
    with open(os.path.join(session.directory, name), "w", newline="") as f:
        f.write(text)


def read(session, name):
    with open(os.path.join(session.directory, name), "rb") as f:
        return f.read()


def test_too_small(kwe):
    """Keys typed while the terminal is too small are dropped, commands included."""
    failures = []
    with TmuxSession() as session:
        write(session, "a.txt", "one\n")
        session.start("%s a.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.tmux("resize-window", "-x", "39", "-y", "11")
        session.wait_for_text("please enlarge it")
        if "Keys are ignored" not in session.capture():
            failures.append("the notice does not say keys are ignored: %r" % session.rows()[:2])
        # Text, then a blind quit with its answer and a save: none of it may act.
        session.send("x", "y", "Enter", "F3", "y", "S-F2", "F4")
        session.wait_until_idle()  # the keys were read while the notice was up
        session.tmux("resize-window", "-x", "80", "-y", "25")
        session.wait_for(lambda: session.rows()[2].startswith("one"), what="the text again")
        session.wait_until_idle()
        rows = session.rows()
        if rows[2].rstrip() != "one" or not rows[3].startswith("<=="):
            failures.append("keys reached the file: %r" % rows[2:4])
        if "ended-" in session.capture():
            failures.append("kwe ended while the terminal was too small")
        session.send("F3")
        session.wait_for_text("ended-0")
        if read(session, "a.txt") != b"one\n":
            failures.append("the file changed: %r" % read(session, "a.txt"))
    return failures


def test_paste(kwe):
    """A bracketed paste goes in as it came: no auto-indent, tabs as tabs, every character
    as its UTF-8 bytes (the new file takes the UTF-8 locale's encoding), nothing run as a
    command."""
    failures = []
    text = "  if x:\n\tdo()\n\n  end \u20ac \u2554\n"
    with TmuxSession() as session:
        write(session, "p.txt", "")
        session.start("%s p.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.tmux("set-buffer", "-b", "clip", text)
        session.tmux("paste-buffer", "-p", "-b", "clip")
        session.wait_for(lambda: session.rows()[5].startswith("  end"), what="the pasted lines")
        session.send("S-F2")
        time.sleep(0.2)
        session.send("F3")
        session.wait_for_text("ended-0")
        got = read(session, "p.txt")
        # Never a mix: the box corner, which code page 437 also has, is UTF-8 like the euro.
        want = text.encode()
        if got != want:
            failures.append("the file holds %r, expected %r" % (got, want))
    return failures


def test_prompt_paste(kwe):
    """A paste into a prompt goes into the answer only: its line breaks end nothing, what
    does not fit is dropped with one warning, and no pasted key ends a warning."""
    failures = []

    def paste(session, text):
        session.tmux("set-buffer", "-b", "clip", text)
        session.tmux("paste-buffer", "-p", "-b", "clip")

    with TmuxSession() as session:
        write(session, "a.txt", "one\ntwo\nthree\n")
        session.start("%s a.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.send("C-g")
        session.wait_for_text("Line number: ")
        paste(session, "1\n2\n")
        try:
            session.wait_for_text("Line number: 12")
        except AssertionError:
            return ["the pasted line break ended the prompt: %r" % session.rows()[23]]
        session.send("Enter")  # 12 is past the end: refused with a warning
        session.wait_for_text("must be in the range 1 - 3: press a key")
        # The pasted x must not end the warning: the Right after it does, and moves nothing.
        paste(session, "x")
        session.send("Right")
        session.wait_for(lambda: "press a key" not in session.rows()[23], what="no warning")
        session.wait_until_idle()
        if session.display("#{cursor_x},#{cursor_y}") != "0,2":
            failures.append("a pasted character ended the warning: the cursor went to %s"
                            % session.display("#{cursor_x},#{cursor_y}"))

        # Find's answer holds 79 characters: the rest of a longer paste goes, with one warning.
        session.send("S-F5")
        session.wait_for_text("String to find: ")
        paste(session, "y" * 100 + "z" * 100)
        session.wait_for_text("The rest of the paste does not fit: press a key")
        session.send("Right")
        session.wait_for(lambda: "press a key" not in session.rows()[23], what="one warning")
        if "z" in session.rows()[23] or "y" * 40 not in session.rows()[23]:
            failures.append("the answer is not the paste's first part: %r" % session.rows()[23])
        session.send("Escape")
        session.wait_for(lambda: "String to find" not in session.capture(), what="no prompt")
        rows = session.rows()
        if [r.rstrip() for r in rows[2:5]] != ["one", "two", "three"]:
            failures.append("the paste reached the file: %r" % rows[2:5])
        session.send("F3")  # nothing changed: no question
        session.wait_for_text("ended-0")
        if read(session, "a.txt") != b"one\ntwo\nthree\n":
            failures.append("the file changed: %r" % read(session, "a.txt"))
    return failures


def test_show_keys(kwe):
    """The key check ends on Esc twice in one read, and marks the keys this terminal
    cannot tell apart from the control keys that share their byte."""
    failures = []
    with TmuxSession() as session:
        session.start("%s --show-keys; echo ended-$?" % kwe)
        session.wait_for_text("Esc twice ends")
        if "Ctrl+I, Ctrl+M, Ctrl+H and Ctrl+[" not in session.capture():
            failures.append("the first screen does not name the keys lost on this terminal")
        keys = (("Tab", "*c+i"), ("Enter", "*c+m"), ("BSpace", "*c+h"), ("a", None))
        for number, (key, mark) in enumerate(keys, 1):
            session.send(key)
            session.wait_for(lambda: session.rows()[24].split()[:1] == [str(number)], what=key)
            last = session.rows()[24]
            if mark is not None and not last.rstrip().endswith(mark):
                failures.append("%s is not marked %s: %r" % (key, mark, last))
            if mark is None and "*" in last:
                failures.append("%s is marked: %r" % (key, last))
        session.send_hex(b"\x1b\x1b")  # two Esc in one write
        try:
            session.wait_for_text("ended-0")
        except AssertionError:
            failures.append("Esc twice in one read did not end the key check")
    return failures


def test_prompt_paste_recorded(kwe):
    """A paste into a prompt is recorded as what it typed there: played back, the line break
    it dropped answers nothing. The macro goes to line 12 (a pasted 1, a typed 2); were the
    pasted line break recorded as Enter, the playback would go to line 1 and type into it."""
    failures = []
    with TmuxSession() as session:
        write(session, "a.txt", "".join("line %d\n" % n for n in range(1, 21)))
        session.start("%s a.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.send("M-F3")
        session.wait_for_text("Press the key that will play back this recording")
        session.send("M-f")
        session.wait_for_text("Recording")
        session.send("C-g")
        session.wait_for_text("Line number: ")
        session.tmux("set-buffer", "-b", "clip", "1\n")
        session.tmux("paste-buffer", "-p", "-b", "clip")
        session.wait_for_text("Line number: 1")
        session.send("2", "Enter")
        session.wait_for(lambda: "Line number" not in session.capture(), what="the answer")
        session.send("M-F3")
        session.wait_for(lambda: "Recording" not in session.capture(), 5, "the recording to end")
        session.send("C-g")
        session.wait_for_text("Line number: ")
        session.send("1", "Enter")
        session.wait_for(lambda: "Line number" not in session.capture(), what="the answer")
        session.send("M-f")
        session.wait_until_idle()
        if session.display("#{cursor_y}") != "13":
            failures.append("the playback did not go to line 12:\n" + session.capture())
        session.send("F3")  # nothing changed: no question
        try:
            session.wait_for_text("ended-0")
        except AssertionError:
            failures.append("the playback changed the file:\n" + session.capture())
    return failures


TESTS = {
    "show_keys": test_show_keys,
    "paste": test_paste,
    "prompt_paste": test_prompt_paste,
    "prompt_paste_recorded": test_prompt_paste_recorded,
    "too_small": test_too_small,
}


def main():
    kwe, name = sys.argv[1], sys.argv[2]
    failures = TESTS[name](kwe)
    for f in failures:
        print("FAIL", f)
    print("%s: %d failures" % (name, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
