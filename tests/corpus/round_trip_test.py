#!/usr/bin/env python3
"""The corpus of UTF-8 files through the real kwe, headless, in a UTF-8 locale (and in the C
locale, where a UTF-8 file stays UTF-8): a character typed and deleted, at the start of a file
and in the middle of lines of characters of several bytes, leaves the saved file byte for byte
as it was (a last line without a line end gets one, as in every file); a character typed and
kept lands between two characters, never inside one or before a mark that joins the one
before. Usage: round_trip_test.py KWE CORPUS_DIR."""
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

# Code points that draw with the character before them: the cursor never stands before one
# (unless it starts the line). Marks and format characters; every one of them in the corpus
# takes no cell of its own.
JOINING = ("Mn", "Me", "Mc", "Cf")


def plain(c):
    """A code point CharRight steps over on its own: a letter, digit, punctuation, symbol or
    space (no mark, joiner or control)."""
    category = unicodedata.category(c)
    return category[0] in "LNPS" or category == "Zs"


def is_utf8(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return any(b >= 0x80 for b in data)


def characters(line, utf8):
    """The line's characters as CharRight steps over them, roughly: code points, with the
    joining ones counted with the one before; bytes in a code page 437 file."""
    if not utf8:
        return len(line)
    text = line.decode("utf-8")
    return sum(1 for i, c in enumerate(text)
               if i == 0 or unicodedata.category(c) not in JOINING)


def pick_lines(data, utf8):
    """Up to two lines to edit in the middle of, as (1-based number, line): the longest line
    of plain characters of several bytes, and the line with the most joining code points."""
    lines = data.split(b"\n")
    candidates = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip(b"\r")
        if b"\t" in line or not any(b >= 0x80 for b in line):
            continue
        text = line.decode("utf-8", "surrogateescape")
        all_plain = utf8 and all(plain(c) for c in text)
        joining = sum(1 for c in text if utf8 and unicodedata.category(c) in JOINING)
        candidates.append((number, line, all_plain, joining))
    picked = []
    plain_lines = [c for c in candidates if c[2]] or candidates
    if plain_lines:
        picked.append(max(plain_lines, key=lambda c: len(c[1])))
    joined = [c for c in candidates if c[3]]
    if joined:
        best = max(joined, key=lambda c: c[3])
        if best[0] != picked[0][0]:
            picked.append(best)
    return [(number, line, is_plain) for number, line, is_plain, _ in picked]


def edited(kwe, source, keys, locale):
    """The file's bytes after kwe took the keys, on a fresh copy in a fresh directory, and
    what went wrong (None when nothing did)."""
    with tempfile.TemporaryDirectory(prefix="kwe-corpus-") as work:
        name = os.path.basename(source)
        shutil.copyfile(source, os.path.join(work, name))
        with open(os.path.join(work, "keys"), "w", encoding="utf-8") as f:
            f.write(keys + "\n")
        home = os.path.join(work, "home")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"), LANG=locale,
                   LC_ALL=locale)
        env.pop("LC_CTYPE", None)
        run = subprocess.run([kwe, "--keys=keys", name], cwd=work, env=env,
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            return None, "kwe exited with %d: %s" % (run.returncode,
                                                     run.stderr.decode("utf-8", "replace"))
        with open(os.path.join(work, name), "rb") as f:
            return f.read(), None


def inserted_at(original, saved, char):
    """Where `char` was inserted into original to give saved, or None when it was not."""
    if len(saved) != len(original) + len(char):
        return None
    at = next((i for i in range(len(original)) if original[i] != saved[i]), len(original))
    return at if saved[:at] + saved[at + len(char):] == original and \
        saved[at:at + len(char)] == char else None


def check_file(kwe, source):
    failures = []
    name = os.path.basename(source)
    with open(source, "rb") as f:
        data = f.read()
    utf8 = is_utf8(data)
    # A last line without a line end gets one when saved, as in every file.
    if data and not data.endswith(b"\n"):
        data += b"\r\n" if b"\r\n" in data else b"\n"
    # Each typed and taken back on its own; a character a code page 437 file lacks would be
    # refused there, é it has.
    typed = ['"x" backspace', '"é" left del'] + (['"€" backspace', '"中" left del']
                                                  if utf8 else [])

    def round_trips(where, to, locale, keys_list):
        for keys in keys_list:
            saved, error = edited(kwe, source, to + keys + " s+f2", locale)
            if error or saved != data:
                failures.append("%s: %s %s changed the file%s"
                                % (name, keys, where, ": " + error if error else ""))

    round_trips("at the start", "", "C.UTF-8", typed)
    for number, line, all_plain in pick_lines(data, utf8):
        steps = characters(line, utf8) // 2
        to = 'c+g "%d" enter%s ' % (number, " right" * steps)
        where = "after %d characters of line %d" % (steps, number)
        round_trips(where, to, "C.UTF-8", typed)
        round_trips(where + " in the C locale", to, "C", typed[:1])

        saved, error = edited(kwe, source, to + '"x" s+f2', "C.UTF-8")
        if error:
            failures.append("%s: %s" % (name, error))
            continue
        line_start = sum(len(l) + 1 for l in data.split(b"\n")[:number - 1])
        at = inserted_at(data, saved, b"x")
        where = "x typed " + where
        if at is None or not line_start <= at <= line_start + len(line):
            failures.append("%s: %s is not an insertion into that line" % (name, where))
            continue
        if utf8 and not is_utf8(saved):
            failures.append("%s: %s splits a character: the file is no longer UTF-8"
                            % (name, where))
            continue
        after = saved[at + 1:].decode("utf-8", "surrogateescape")[:1]
        if utf8 and at > line_start and after and unicodedata.category(after) in JOINING:
            failures.append("%s: %s stands before U+%04X, which joins the character before"
                            % (name, where, ord(after)))
        # A line of plain characters: CharRight steps exactly one of them a key.
        if all_plain:
            want = len(line.decode("utf-8")[:steps].encode("utf-8"))
            if at - line_start != want:
                failures.append("%s: %s landed at byte %d of the line, expected %d"
                                % (name, where, at - line_start, want))
    return failures


def main():
    kwe, corpus = os.path.abspath(sys.argv[1]), sys.argv[2]
    names = sorted(n for n in os.listdir(corpus) if os.path.isfile(os.path.join(corpus, n)))
    failures = []
    for name in names:
        failures += check_file(kwe, os.path.join(corpus, name))
    for f in failures:
        print("FAIL", f)
    print("corpus round trip: %d files, %d failures" % (len(names), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
