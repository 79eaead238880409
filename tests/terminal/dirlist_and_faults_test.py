#!/usr/bin/env python3
"""The critical-error dialog and the directory list in a real terminal: a save whose first
write fails shows the dialog, which R clears, putting back the screen under it, and the save
completes; a file picked with the cursor keys opens.
Usage: dirlist_and_faults_test.py KWE FAULT_SHIM."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def main():
    kwe, shim = sys.argv[1], sys.argv[2]
    failures = []
    environment = {
        "KWE_FAULTS": "write:notes.txt:5:0:1",
        "LD_PRELOAD": shim,
        "ASAN_OPTIONS": "verify_asan_link_order=0",
    }
    with TmuxSession(environment=environment) as session:
        for name, text in (("notes.txt", "hello\n"), ("other.txt", "the other file\n")):
            with open(os.path.join(session.directory, name), "w") as f:
                f.write(text)
        session.start("%s notes.txt; echo ended-$?" % kwe)
        session.wait_for_text("hello")

        # Change the file and save it: the first write fails.
        session.send("X", "S-F2")
        session.wait_for_text("kwe critical error handler")
        rows = session.rows()
        for row, text in ((8, "Error code: Write fault"), (14, "Device Type: Block"),
                          (17, "Please enter action:  (Q)uit or (R)etry?")):
            if text not in rows[row]:
                failures.append("dialog row %d: %r" % (row, rows[row]))
        session.send("r")
        session.wait_for(lambda: "critical error" not in session.capture(), what="dialog gone")
        session.wait_for(lambda: open(os.path.join(session.directory, "notes.txt")).read()
                         == "Xhello\n", what="the save")
        rows = session.rows()
        if any("\u2502" in rows[r] for r in range(5, 20)):
            failures.append("frame left on the screen:\n" + "\n".join(rows[5:20]))

        # DirList: the empty answer lists the directory: ../ ./ notes.bak notes.txt other.txt.
        session.send("C-F4")
        # Blanks at the end of a row are erased, not written: tmux shows no trailing space.
        session.wait_for_text("Search path or pattern :")
        session.send("Enter")
        session.wait_for_text("Enter selects file or new directory")
        rows = session.rows()
        if "File count : 5" not in rows[7]:
            failures.append("file count row: %r" % rows[7])
        session.send("End")
        session.wait_for(lambda: "other.txt" in session.rows()[6], what="other.txt selected")
        session.send("Enter")
        session.wait_for_text("the other file")
        if "Enter selects" in session.capture():
            failures.append("the browser is still shown after Enter")

        for _ in range(4):  # Quit, a window at a time
            if "ended-" in session.capture():
                break
            session.send("F3")
            session.wait_until_idle()
        session.wait_for_text("ended-0", timeout=10)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
