#!/usr/bin/env python3
"""No include climbs out of its folder: a path with a ".." part would reach a floor above
around its include root (a quoted include is looked up beside the including file first).

usage: upward_includes_test.py SOURCE_ROOT FOLDER...
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]*)[">]')
SOURCES = (".cpp", ".hpp", ".cc", ".h", ".def")


def main():
    root, folders = sys.argv[1], sys.argv[2:]
    scanned = 0
    problems = []
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(directory, name)
                scanned += 1
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if match and ".." in match.group(1).split("/"):
                            problems.append("%s:%d: %s" % (os.path.relpath(path, root), number,
                                                           line.strip()))
    for problem in problems:
        print("upward include " + problem)
    if scanned == 0:
        print("no sources found under %s in %s" % (" ".join(folders), root))
        return 1
    print("%d files, %d upward includes" % (scanned, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
