#!/usr/bin/env python3
"""DateTimeStamp (c+a) in overwrite mode: the stamp (the shipped styles: year-month-day and
24-hour time) replaces the characters under the cursor, and what is beyond it stays. Only
the date part is checked, against the day before and after the run."""
import datetime
import os
import re
import subprocess
import sys
import tempfile


def stamp_date(day):
    return "%d-%d-%d  " % (day.year, day.month, day.day)


def main():
    kwe = os.path.abspath(sys.argv[1])
    original = "#" * 40
    with tempfile.TemporaryDirectory(prefix="kwe-stamp-") as work:
        with open(os.path.join(work, "a.txt"), "w") as f:
            f.write(original + "\n")
        with open(os.path.join(work, "keys"), "w") as f:
            f.write("right ins c+a s+f2\n")
        before = datetime.date.today()
        run = subprocess.run([kwe, "--keys=keys", "a.txt"], cwd=work, capture_output=True)
        after = datetime.date.today()
        text = open(os.path.join(work, "a.txt")).read().rstrip("\n")
    dates = {stamp_date(before), stamp_date(after)}
    ok = run.returncode == 0 and len(text) == len(original) and text[0] == "#"
    date = next((d for d in dates if text[1:].startswith(d)), None)
    if ok and date is not None:
        # h:mm or hh:mm and two blanks, then the characters that were not overwritten
        time = re.match(r"\d{1,2}:\d\d  ", text[1 + len(date):])
        ok = time is not None and text[1 + len(date) + time.end():] == "#" * (
            len(original) - 1 - len(date) - time.end())
    if not ok or date is None:
        print("FAIL status %d, line %r, expected a date among %r" % (run.returncode, text, dates))
        sys.exit(1)


if __name__ == "__main__":
    main()
