#!/usr/bin/env python3
"""The README, `kwe --help` and the man page say what is built and what is still to come,
and stay true as parts land: each part named here is "still to come" on a page exactly
while the command list still marks its commands not built (kwecfg: while it has no
sources). Usage: docs_test.py KWE SOURCE_DIR."""
import os
import re
import subprocess
import sys

# A part, the commands that build it, and how each page names it.
PARTS = [
    ("the directory list", ["DirList"], r"directory\s+list"),
    ("search across files", ["DefineSearchAndSeize"], r"/f\b|search\s+across\s+files"),
    ("find and replace", ["FindForward", "ReplaceString"], r"find\s+and\s+replace"),
    ("blocks", ["MarkLine", "CopyBlock"], r"\bblocks\b"),
    ("macros", ["RecordMacro", "PlayBack"], r"macros"),
]


def not_built(source, names):
    with open(os.path.join(source, "common", "commands.def")) as f:
        rows = f.read()
    return any(re.search(r'"%s",\s*not_built' % name, rows) for name in names)


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n|\n\.(?:PP|TP|SH)\b", text) if p.strip()]


def main():
    kwe, source = sys.argv[1], sys.argv[2]
    with open(os.path.join(source, "README.md")) as f:
        readme = f.read()
    with open(os.path.join(source, "docs", "kwe.1")) as f:
        man = f.read()
    usage = subprocess.run([kwe, "--help"], capture_output=True, text=True).stdout
    pages = {"README": readme, "--help": usage, "the man page": man}
    kwecfg_built = os.path.isdir(os.path.join(source, "config"))
    parts = [(what, not_built(source, names), pattern) for what, names, pattern in PARTS]
    parts.append(("kwecfg", not kwecfg_built, r"kwecfg"))
    failures = []
    for page, text in pages.items():
        for what, coming, pattern in parts:
            # A paragraph that names the part; it says "still to come" while it is.
            naming = [p for p in paragraphs(text) if re.search(pattern, p)]
            said = any(re.search(r"still\s+to\s+come|is\s+to\s+", p) for p in naming)
            if naming and coming and not said:
                failures.append("%s names %s without saying it is still to come" % (page, what))
            if naming and not coming and any(re.search(r"still\s+to\s+come", p) and
                                             re.search(pattern, p) for p in naming):
                failures.append("%s still says %s is to come" % (page, what))
    for f in failures:
        print("FAIL", f)
    print("docs: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
