#!/usr/bin/env python3
"""kwecfg in a real terminal: the executable's name at the line-mode prompt, the menu, a
configuration file read, exit (and an interrupt) with the terminal settings as before. A kwe running in another
pane while its executable is patched keeps running; a new start shows the change.

usage: kwecfg_session_test.py KWE KWECFG
"""
import os
import shutil
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def written(session, path):
    """The whole line the shell writes to path (it may still be writing)."""
    def whole():
        return os.path.exists(path) and open(path).read().endswith("\n")
    session.wait_for(whole, 5, path)
    return open(path).read()


def main(kwe, kwecfg):
    failures = []
    with TmuxSession() as session:
        work = session.directory
        os.mkdir(os.path.join(work, "bin"))
        shutil.copy2(kwe, os.path.join(work, "bin", "kwe"))
        shutil.copy2(kwecfg, os.path.join(work, "bin", "kwecfg"))
        with open(os.path.join(work, "new.cfg"), "w") as f:
            f.write("; the ruler off, and a bad line\nRuler Off\nNoSuchSetting 1\n")
        with open(os.path.join(work, "notes.txt"), "w") as f:
            f.write("some text\n")
        session.start("")
        # A kwe that runs while its executable is patched, in a second window.
        session.tmux("new-window", "-d", "-n", "editor", "-c", work, "sh")
        session.tmux("send-keys", "-t", "editor", "bin/kwe notes.txt; echo editor-ended-$?",
                     "Enter")
        session.wait_for(lambda: "notes.txt" in session.tmux("capture-pane", "-p", "-t",
                                                             "editor"), 10, "kwe to start")

        session.type_line("stty -g > before.stty; bin/kwecfg; echo kwecfg-ended-$?; "
                          "stty -g > after.stty")
        session.wait_for_text("Enter kwe executable file name (<Enter> = \"")
        if os.path.join(work, "bin", "kwe") not in session.capture().replace("\n", ""):
            failures.append("the prompt does not offer the kwe beside kwecfg:\n" +
                            session.capture())
        session.send("Enter")
        session.wait_for_text("6.  Read in a configuration file")
        session.send("9")  # ignored
        session.send("6")
        session.wait_for_text("Enter configuration file name, e.g. kwe.cfg  :")
        session.type_line("new.cfg")
        session.wait_for_text("Configuration file read.  Press a key to continue :")
        if "Unrecognized editor setting: line 3  :  NoSuchSetting" not in session.capture():
            failures.append("no message for the bad line:\n" + session.capture())
        session.send("x")
        session.wait_for_text("7.  Exit")
        session.send("7")
        session.wait_for_text("kwecfg-ended-0")
        before = written(session, os.path.join(work, "before.stty"))
        after = written(session, os.path.join(work, "after.stty"))
        if before != after:
            failures.append(f"stty -g changed: {before!r} -> {after!r}")

        # An interrupt at the menu gives the terminal back too.
        session.type_line("clear; bin/kwecfg; echo interrupted-$?; stty -g > after-int.stty")
        session.wait_for_text("Enter kwe executable file name")
        session.send("Enter")
        session.wait_for_text("7.  Exit")
        shell = int(session.display("#{pane_pid}"))
        children = open(f"/proc/{shell}/task/{shell}/children").read().split()
        if len(children) != 1:
            failures.append(f"expected kwecfg alone under the shell, found {children}")
        else:
            os.kill(int(children[0]), signal.SIGINT)
            session.wait_for_text("interrupted-130")
            if written(session, os.path.join(work, "after-int.stty")) != before:
                failures.append("stty -g changed after the interrupt")

        # The running editor still runs and still shows its ruler; it quits normally.
        editor = session.tmux("capture-pane", "-p", "-t", "editor")
        if "....1...." not in editor.split("\n")[1]:
            failures.append("the running kwe lost its screen:\n" + editor)
        session.tmux("send-keys", "-t", "editor", "F3")
        session.wait_for(lambda: "editor-ended-0" in session.tmux("capture-pane", "-p", "-t",
                                                                  "editor"), 10,
                         "the running kwe to quit")

        # A new start has no ruler: row 1 is the text.
        session.type_line("clear; bin/kwe notes.txt")
        session.wait_for_text("some text")
        rows = session.rows()
        if not rows[1].startswith("some text"):
            failures.append("the new kwe still shows a ruler:\n" + "\n".join(rows[:3]))
        session.send("F3")
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
