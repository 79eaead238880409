#!/usr/bin/env python3
"""What the user's pages say the keys do, done by the real kwe (headless): docs/sample.txt on
Ctrl+PgUp, Ctrl+PgDn, Ctrl+G, F2 and F3, and kwe.1 on the start-up prompt's empty answer.
Each claim is looked for in its page, then checked against the program.
Usage: pages_test.py KWE SOURCE_DIR."""
import os
import shutil
import subprocess
import sys
import tempfile


def dump(kwe, work, keys, args=()):
    """Runs kwe on `keys` in `work`; returns (text rows, cursor line) of the final screen."""
    with open(os.path.join(work, "keys"), "w") as f:
        f.write(keys + "\n")
    screen = os.path.join(work, "screen")
    subprocess.run([kwe, "--keys=keys", "--screen=screen", *args], cwd=work, timeout=60,
                   capture_output=True)
    with open(screen, encoding="utf-8") as f:
        lines = f.read().splitlines()
    return lines[:25], lines[50]


def text_and_cursor(result):
    rows, cursor = result
    return rows[:24], cursor  # the status line's memory figure varies from run to run


def main():
    kwe, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    pages = {}
    for name in ("sample.txt", "kwe.1"):
        with open(os.path.join(source, "docs", name), encoding="utf-8") as f:
            pages[name] = " ".join(f.read().split())

    def claim(page, words, ok, what):
        if words not in pages[page]:
            failures.append("%s does not say %r" % (page, words))
        elif not ok:
            failures.append("%s says %r, but %s" % (page, words, what))

    with tempfile.TemporaryDirectory(prefix="kwe-pages-") as work:
        shutil.copy(os.path.join(source, "docs", "sample.txt"), work)
        sample = ["sample.txt"]
        still = text_and_cursor(dump(kwe, work, "down down right", sample))
        moved = text_and_cursor(dump(kwe, work, "down down right c+pgdn c+pgup", sample))
        claim("sample.txt", "in a file as short as this one they change nothing",
              still == moved, "the screen changed")

        with open(os.path.join(work, "long.txt"), "w") as f:
            f.write("".join("line %d\n" % n for n in range(1, 101)))
        # The cursor on the fourth text row: the end of the file comes to the bottom row,
        # then line 1 to the top one, and the cursor stays on its row all along.
        rows, cursor = dump(kwe, work, "down down down c+pgdn", ["long.txt"])
        end_kept = cursor == "cursor 5 0" and "End of File" in rows[23] and \
            rows[5].startswith("line 83 ")
        rows, cursor = dump(kwe, work, "down down down c+pgdn c+pgup", ["long.txt"])
        top_kept = cursor == "cursor 5 0" and rows[2].startswith("line 1 ") and \
            rows[5].startswith("line 4 ")
        claim("sample.txt", "the cursor keeps its row on the screen", end_kept and top_kept,
              "the cursor left its row (or the view did not reach the end and the top)")

        rows, cursor = dump(kwe, work, 'c+g "4" enter', sample)
        claim("sample.txt", "Ctrl+G goes to a line by its number", cursor == "cursor 5 0",
              "the cursor is at %s" % cursor)

        rows, _ = dump(kwe, work, 'f2 "copy.txt" enter', sample)
        copied = os.path.exists(os.path.join(work, "copy.txt")) and "sample.txt" in rows[0]
        claim("sample.txt", "F2 writes the text under a name you give (this window stays on "
              "its file)", copied, "no copy, or the window changed file: %r" % rows[0])

        rows, _ = dump(kwe, work, '"x" f3', sample)
        claim("sample.txt", "asking first when the text has changed",
              "Abandon changes?" in rows[23], "no question: %r" % rows[23])

        rows, _ = dump(kwe, work, "enter")
        asked = rows[23].startswith("Search path or pattern :")
        rows, _ = dump(kwe, work, "enter enter")
        listed = any("Enter selects file" in row for row in rows)
        claim("kwe.1", "which first asks for a search path or pattern", asked and listed,
              "no such prompt, or no list after it")
    for f in failures:
        print("FAIL", f)
    print("pages: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
