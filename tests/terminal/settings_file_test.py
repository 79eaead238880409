#!/usr/bin/env python3
"""The user's settings file in a real terminal: its bad lines are on the terminal before
the editor's screen and again after it is gone, and its good lines hold: a colour, a mode
and a macro. Usage: settings_file_test.py KWE."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import TmuxSession  # noqa: E402


def main():
    kwe = sys.argv[1]
    failures = []
    with TmuxSession() as session:
        settings = os.path.join(session.home, ".config", "kwe")
        os.makedirs(settings)
        with open(os.path.join(settings, "kwe.cfg"), "w") as f:
            f.write("; mine\nco80_Text 30\nf5 Qiut\nInsertMode Off\nf6 Macro \"hi\"\n")
        with open(os.path.join(session.directory, "a.txt"), "w") as f:
            f.write("abc\nline two\nline three\n")
        session.start("%s a.txt; echo ended-$?" % kwe)
        session.wait_for_text("End of File")
        session.send("F6")
        session.wait_for(lambda: session.rows()[2].startswith("hic"), what="the macro typed")
        rows = session.rows()
        if rows[2].rstrip() != "hic":
            failures.append("not typed over abc: %r" % rows[2])
        # Line two stands in the text colour: yellow on blue, 30 = 1Eh (tmux gives the colours
        # where they change).
        coloured = session.capture(colours=True).split("\n")[3]
        if "\x1b[44m" not in coloured or "\x1b[93m" not in coloured:
            failures.append("line two is not yellow on blue: %r" % coloured)
        session.send("F3")
        session.wait_for_text("Abandon changes? (y/n)")
        session.send("y")
        session.wait_for_text("ended-0")
        shown = session.capture()
        wanted = ["kwe.cfg:3: ==> f5 Qiut", "kwe.cfg:3: Unrecognized function: line 3"]
        for text in wanted:
            if text not in shown:
                failures.append("the terminal does not show %r after kwe:\n%s" % (text, shown))
    for f in failures:
        print("FAIL", f)
    print("settings file: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
