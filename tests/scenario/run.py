#!/usr/bin/env python3
"""Runs one scenario case: the real kwe, headless, in a fresh temporary directory.

A case is a folder holding:
  keys        the keys, in the macro-text notation (required)
  args        command-line arguments for kwe, one per line (optional); they follow the
              options, so a name that starts with "--" needs a "--" line before it
  options     kwe's own options such as --memory=BYTES or --size=COLSxROWS, one per line
              (optional)
  files/      files copied into the working directory first (optional); it may be a link to
              another case's files/
  bin/        programs put first on PATH for the run, such as a fake spooler (optional)
  env         NAME=VALUE lines set for the run, such as NO_COLOR=1 (optional)
  expected/   files that must be in the working directory afterwards, byte for byte
  absent      names (one per line) that must not exist afterwards
  listing     every name the working directory holds afterwards, one per line, sorted
              (hidden ones included: no temporary file may be left)
  screen      the whole expected screen dump (2 R + 1 lines for R rows: 51 at 80 x 25)
  rows        checks of single rows: "ROW:TEXT" (the row's glyphs; TEXT is padded with
              blanks to the screen's width), "ROW@HEX" (the row's attribute digits, two a
              cell, or fewer: a prefix), "ROW~REGEX" (a regular expression found in the row's
              glyphs), "cursor ROW COL"; a negative ROW counts from the bottom (-1 is the
              status line)
  status      the expected exit status (default 0)
  stderr      text that standard error must contain
  faults      KWE_FAULTS rules of the fault shim, one per line ('#' starts a comment line);
              the run preloads the shim (--shim)
  cfg_keys    runs kwecfg first, on a fresh copy of kwe that the case's kwe then is; see
              kwecfg_stage.py for its other files. A case may hold cfg_keys and no keys.

--update rewrites `screen` (when the case has one) from the run.
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def diff(expected, actual, what):
    lines = difflib.unified_diff(expected, actual, "expected " + what, "actual " + what,
                                 lineterm="")
    return "\n".join(lines)


def dump_rows(dump):
    """The number of rows of a screen dump, or 0 when it is none."""
    return (len(dump) - 1) // 2 if len(dump) % 2 == 1 and len(dump) >= 3 else 0


def check_rows(rows_file, dump):
    problems = []
    count = dump_rows(dump)
    text_rows = dump[0:count]
    attr_rows = dump[count:2 * count]
    width = len(text_rows[0]) if count else 0
    for check in read_lines(rows_file):
        if not check or check.startswith("#"):
            continue
        if check.startswith("cursor "):
            if dump[-1] != check:
                problems.append(f"{dump[-1]!r}, expected {check!r}")
            continue
        sep = min((i for i in (check.find(":"), check.find("@"), check.find("~")) if i >= 0),
                  default=-1)
        row = int(check[:sep])
        if row < 0:
            row += count
        value = check[sep + 1:]
        if check[sep] == ":":
            want = value.ljust(width)
            if text_rows[row] != want:
                problems.append(f"row {row}:\n  actual   |{text_rows[row]}|\n  expected |{want}|")
        elif check[sep] == "~":
            if not re.search(value, text_rows[row]):
                problems.append(f"row {row}:\n  actual   |{text_rows[row]}|\n  lacks    /{value}/")
        else:
            if not attr_rows[row].startswith(value.lower()):
                problems.append(f"row {row} attributes:\n  actual   {attr_rows[row]}\n"
                                f"  expected {value.lower()}")
    return problems


def case_env(case, home):
    """The environment of a case's programs: a fresh home with its own settings and state
    folders (so that no settings file of the user running the tests is read, and no emergency
    copy lands in their state folder), its bin/ (such as a fake spooler) first on PATH, then
    the NAME=VALUE lines of its `env` file."""
    env = dict(os.environ)
    env.pop("NO_COLOR", None)
    env["HOME"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
    env["XDG_STATE_HOME"] = os.path.join(home, ".local", "state")
    # Code page 437 unless the case's env asks for a UTF-8 locale (LC_ALL=C.UTF-8).
    env.pop("LC_CTYPE", None)
    env["LANG"] = env["LC_ALL"] = "C"
    if os.path.isdir(os.path.join(case, "bin")):
        env["PATH"] = os.path.join(case, "bin") + os.pathsep + env.get("PATH", "")
    if os.path.exists(os.path.join(case, "env")):
        for line in read_lines(os.path.join(case, "env")):
            if line and not line.startswith("#"):
                name, _, value = line.partition("=")
                env[name] = value
    return env


def check_files(case, work):
    """The case's `expected` files and `absent` names against the working directory."""
    problems = []
    expected = os.path.join(case, "expected")
    if os.path.isdir(expected):
        for root, _, names in os.walk(expected):
            for name in names:
                rel = os.path.relpath(os.path.join(root, name), expected)
                got = os.path.join(work, rel)
                want_bytes = open(os.path.join(root, name), "rb").read()
                if not os.path.exists(got):
                    problems.append(f"file {rel} was not written")
                elif open(got, "rb").read() != want_bytes:
                    problems.append(f"file {rel} differs:\n" + diff(
                        want_bytes.decode("latin-1").splitlines(),
                        open(got, "rb").read().decode("latin-1").splitlines(), rel))
    if os.path.exists(os.path.join(case, "absent")):
        for name in read_lines(os.path.join(case, "absent")):
            if name and os.path.exists(os.path.join(work, name)):
                problems.append(f"file {name} exists")
    return problems


def check_process(case, run, prefix):
    """The exit status and standard error of a program against the case's `status` and
    `stderr` files (with prefix: the files of that program)."""
    problems = []
    what = "exit status" if not prefix else prefix + "exit status"
    want_status = 0
    if os.path.exists(os.path.join(case, prefix + "status")):
        want_status = int(read_lines(os.path.join(case, prefix + "status"))[0])
    if run.returncode != want_status:
        problems.append(f"{what} {run.returncode}, expected {want_status}")
    stderr = run.stderr.decode("utf-8", "replace")
    if os.path.exists(os.path.join(case, prefix + "stderr")):
        want = open(os.path.join(case, prefix + "stderr"), encoding="utf-8").read().strip()
        if want not in stderr:
            problems.append(f"{prefix}stderr {stderr!r} does not contain {want!r}")
    elif "runtime error" in stderr or "Sanitizer" in stderr:
        problems.append("sanitizer report:\n" + stderr)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kwe", required=True)
    parser.add_argument("--shim", help="the fault shim, for cases with a faults file")
    parser.add_argument("--kwecfg")
    parser.add_argument("--update", action="store_true")
    parser.add_argument("case")
    opts = parser.parse_args()
    case = os.path.abspath(opts.case)

    with tempfile.TemporaryDirectory(prefix="kwe-scenario-") as work, \
            tempfile.TemporaryDirectory(prefix="kwe-home-") as home:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True, symlinks=True)
        kwe = opts.kwe
        problems = []
        if os.path.exists(os.path.join(case, "cfg_keys")):
            import kwecfg_stage
            problems, kwe = kwecfg_stage.run(case, work, opts.kwe, opts.kwecfg, check_rows,
                                             check_process, case_env(case, home))
        if not os.path.exists(os.path.join(case, "keys")):
            return report(opts.case, problems + check_files(case, work))
        args = []
        if os.path.exists(os.path.join(case, "args")):
            args = [a for a in read_lines(os.path.join(case, "args"))]
        options = []
        if os.path.exists(os.path.join(case, "options")):
            options = [o for o in read_lines(os.path.join(case, "options")) if o]
        env = case_env(case, home)
        faults = os.path.join(case, "faults")
        if os.path.exists(faults):
            rules = [r for r in read_lines(faults) if r and not r.startswith("#")]
            env["KWE_FAULTS"] = ";".join(rules)
            env["LD_PRELOAD"] = opts.shim
            env["ASAN_OPTIONS"] = ":".join(
                o for o in (env.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
        screen_out = os.path.join(work, ".screen")
        run = subprocess.run([kwe, "--keys=" + os.path.join(case, "keys"),
                              "--screen=" + screen_out] + options + args,
                             cwd=work, capture_output=True, timeout=60, env=env)
        problems += check_process(case, run, "")

        dump = []
        if os.path.exists(screen_out):
            dump = open(screen_out, encoding="utf-8").read().splitlines()
            os.unlink(screen_out)
        screen = os.path.join(case, "screen")
        if os.path.exists(screen):
            if opts.update:
                with open(screen, "w", encoding="utf-8") as f:
                    f.write("\n".join(dump) + "\n")
            elif dump != read_lines(screen):
                problems.append(diff(read_lines(screen), dump, "screen"))
        if os.path.exists(os.path.join(case, "rows")):
            if not dump_rows(dump):
                problems.append("no screen dump was written")
            else:
                problems += check_rows(os.path.join(case, "rows"), dump)

        problems += check_files(case, work)

        if os.path.exists(os.path.join(case, "listing")):
            want = sorted(n for n in read_lines(os.path.join(case, "listing")) if n)
            got = sorted(os.listdir(work))
            if got != want:
                problems.append(f"directory holds {got}, expected {want}")

    return report(opts.case, problems)


def report(case, problems):
    if problems:
        print(f"FAIL {case}")
        for p in problems:
            print(p)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
