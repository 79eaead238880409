#!/usr/bin/env python3
"""The user's settings file and kwecfg --export, through the real programs: where kwe finds
the file, what it does with hostile ones (it always starts, at once, and says why on standard
error), --show-config, the export's own checks, docs/sample.cfg as the export of the shipped
kwe, and the round trip after each kwecfg screen has changed something: the exported file
read into a fresh copy gives the six blocks byte for byte.

usage: settings_files.py KWE KWECFG SHIM [--slow]   (--slow: a sanitizer build)
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kwecfg_stage  # noqa: E402

KWE, KWECFG, SHIM = (os.path.abspath(p) for p in sys.argv[1:4])
SLOW = "--slow" in sys.argv[4:]
START_LIMIT = 10.0 if SLOW else 1.0  # seconds from exec to the end of a start-up
SAMPLE = os.path.join(HERE, "..", "..", "docs", "sample.cfg")
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


class Home:
    """A fresh home with XDG_CONFIG_HOME beneath it, and a working directory holding a.txt."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="kwe-settings-")
        self.home = os.path.join(self.root, "home")
        self.xdg = os.path.join(self.home, "xdg")
        self.work = os.path.join(self.root, "work")
        for d in (self.home, self.work):
            os.makedirs(d)
        with open(os.path.join(self.work, "a.txt"), "w") as f:
            f.write("abc\nxyz\n")
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.xdg,
                        XDG_STATE_HOME=os.path.join(self.home, ".local", "state"))
        self.env.pop("NO_COLOR", None)

    @property
    def usual(self):
        return os.path.join(self.xdg, "kwe", "kwe.cfg")

    def put(self, data, path=None):
        path = path or self.usual
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def kwe(self, options=(), keys="", env=None, kwe=KWE):
        """Runs kwe headless on a.txt; returns (result, seconds, screen rows)."""
        with open(os.path.join(self.work, ".keys"), "w") as f:
            f.write(keys + "\n")
        screen = os.path.join(self.work, ".screen")
        if os.path.exists(screen):
            os.unlink(screen)
        started = time.monotonic()
        result = subprocess.run([kwe, "--keys=.keys", "--screen=.screen", *options, "a.txt"],
                                cwd=self.work, env=env or self.env, capture_output=True,
                                timeout=120)
        elapsed = time.monotonic() - started
        rows = open(screen, encoding="utf-8").read().splitlines() if os.path.exists(screen) else []
        return result, elapsed, rows

    def programs(self, folder):
        """Fresh copies of kwe and kwecfg side by side in folder; their paths."""
        os.makedirs(folder, exist_ok=True)
        kwe, kwecfg = os.path.join(folder, "kwe"), os.path.join(folder, "kwecfg")
        shutil.copy2(KWE, kwe)
        shutil.copy2(KWECFG, kwecfg)
        return kwe, kwecfg

    def kwecfg(self, kwecfg, keys):
        """Runs kwecfg headless in the working directory on keys."""
        with open(os.path.join(self.work, ".cfg"), "w") as f:
            f.write(keys + "\n")
        return subprocess.run([kwecfg, "--keys=.cfg"], cwd=self.work, capture_output=True,
                              timeout=60, env=self.env)

    def show(self, options=(), env=None, kwe=KWE):
        result = subprocess.run([kwe, *options, "--show-config"], cwd=self.work,
                                env=env or self.env, capture_output=True, timeout=60)
        return result.returncode, result.stdout.decode("utf-8", "replace"), \
            result.stderr.decode("utf-8", "replace")

    def close(self):
        for directory, names, _ in os.walk(self.root):
            for name in names:
                os.chmod(os.path.join(directory, name), 0o755)
        shutil.rmtree(self.root, ignore_errors=True)


def settings_lines(show_output):
    """The setting lines of --show-config without where each came from."""
    return [line.split(";")[0].rstrip() for line in show_output.splitlines()
            if line and not line.startswith(";")]


def where_the_file_is():
    h = Home()
    try:
        h.put("co80_Text 30\n")
        status, out, err = h.show()
        check(status == 0 and err == "", f"usual place: status {status}, stderr {err!r}")
        check("co80_Text           30" in out and "; user file, line 1" in out and
              "; User file: " + h.usual in out, f"usual place: {out!r}")

        # A relative XDG_CONFIG_HOME is ignored; HOME/.config stands in for it.
        h.put("co80_Text 31\n", os.path.join(h.home, ".config", "kwe", "kwe.cfg"))
        for name, env in (("relative XDG_CONFIG_HOME", dict(h.env, XDG_CONFIG_HOME="xdg")),
                          ("no XDG_CONFIG_HOME", {k: v for k, v in h.env.items()
                                                  if k != "XDG_CONFIG_HOME"})):
            status, out, err = h.show(env=env)
            check("co80_Text           31" in out, f"{name}: {out!r}")
        no_home = {k: v for k, v in h.env.items() if k not in ("XDG_CONFIG_HOME", "HOME")}
        status, out, err = h.show(env=no_home)
        check(status == 0 and "User file: none (neither" in out and "co80_Text" not in out,
              f"no home: {out!r} {err!r}")

        # A symbolic link to a file elsewhere (dotfiles) is followed.
        dotfile = h.put("co80_Text 32\n", os.path.join(h.root, "dotfiles", "kwe.cfg"))
        os.unlink(h.usual)
        os.symlink(dotfile, h.usual)
        status, out, err = h.show()
        check("co80_Text           32" in out and err == "", f"linked file: {out!r} {err!r}")

        # --config names another file; --no-config reads none; a named file must exist.
        named = h.put("co80_Text 33\n", os.path.join(h.work, "other.cfg"))
        status, out, err = h.show(["--config=" + named])
        check("co80_Text           33" in out, f"--config: {out!r}")
        status, out, err = h.show(["--no-config"])
        check("co80_Text" not in out and "(--no-config)" in out and "None:" in out,
              f"--no-config: {out!r}")
        status, out, err = h.show(["--config=missing.cfg"])
        check(status == 0 and err == "kwe: missing.cfg: not read: no such file\n" and
              "co80_Text" not in out, f"--config of a missing file: {out!r} {err!r}")

        # No file at the usual place, or a dangling link there: nothing is said.
        os.unlink(h.usual)
        status, out, err = h.show()
        check(err == "" and "User file: none at" in out, f"no file: {out!r} {err!r}")
        os.symlink(os.path.join(h.root, "nowhere"), h.usual)
        status, out, err = h.show()
        check(err == "" and "User file: none at" in out, f"dangling link: {out!r} {err!r}")
    finally:
        h.close()


def four_settings():
    """A file that binds a key, sets a colour and a mode and defines a macro: kwe does all
    four; with --no-config none."""
    h = Home()
    try:
        h.put("f9 DeleteLine\nco80_Text 30\nInsertMode Off\nf6 Macro \"hello\"\n")
        with open(os.path.join(h.work, "a.txt"), "w") as f:
            f.write("abc\nxyz\n123\n456\n")
        # f6 types hello over abc (inserting would keep it), f9 deletes xyz, and 456 stands
        # in the text colour (the line typed on is dirty, the cursor's has its own colour).
        for options, lines, attribute in (((), ["hello", "123", "456"], "1e"),
                                          (("--no-config",), ["abc", "xyz", "123"], "07")):
            result, _, rows = h.kwe(options, "f6 down f9")
            if not check(result.returncode == 0 and len(rows) == 51,
                         f"{options}: exit {result.returncode} {result.stderr!r}"):
                continue
            # Row 1 is the ruler; the file's lines follow it.
            text = [row.rstrip() for row in rows[2:5]]
            check(text == lines, f"{options}: lines {text}, wanted {lines}")
            check(rows[25 + 4][:6] == attribute * 3,
                  f"{options}: text attribute {rows[25 + 4][:8]}, wanted {attribute}")
        status, out, _ = h.show()
        check(settings_lines(out) == ["InsertMode          Off", "co80_Text           30",
                                      "f6              PlayBack", "f9              DeleteLine",
                                      'Macro f6 "hello"'], f"--show-config: {out!r}")
    finally:
        h.close()


def hostile_files():
    """Files no one should write: kwe starts at once and names the trouble on stderr."""
    deep = "".join(f"{a} Macro {b} \"x\"\n" for a, b in (("f1", "f2"), ("f2", "f3"),
                                                         ("f3", "f4"), ("f4", "f1")))
    deep += "".join(f"c+f{i} Macro c+f{i + 1} c+f{i} \"y\"\n" for i in range(1, 12))
    deep += "f5 Macro " + " ".join(["f5"] * 200) + "\n"
    deep += "".join(f"s+a+{c} Macro \"{'z' * 200}\"\n" for c in "abcdefghijklmnop")
    noise = random.Random(29)
    binary = bytes(noise.randrange(256) for _ in range(65536))
    cases = [
        # name, bytes or a maker, expected in stderr, the file's settings are held
        ("binary", binary, "not read: not UTF-8 text (line", False),
        ("1 MB lines", ("f5 Quit " + "x" * 1000000 + "\n") * 3 + "co80_Text 30\n",
         "more problems", True),
        ("10 MB line", "co80_Text 30 " + "x" * 10000000 + "\n", "not read: larger than 4 MiB",
         False),
        ("2 MB line", "co80_Text 30\n" + "x" * 2000000 + "\n",
         "not read: line 2 is longer than 1 MiB", False),
        ("over 4 MiB", "; a comment\n" * 400000 + "co80_Text 30\n", "not read: larger than 4 MiB",
         False),
        ("deep macros", deep + "co80_Text 30\n", "No more room in macro buffer", True),
        ("CR only", "InsertMode Off\r" * 20000 + "\nco80_Text 30\n", "more problems", True),
        ("10,000 bad lines", "nokey 1\n" * 10000 + "co80_Text 30\n",
         "kwe: %s: 9980 more problems", True),
        ("bad UTF-8 late", b"co80_Text 30\n" * 50 + b"\xe9\n", "not UTF-8 text (line 51)", False),
        ("directory", os.mkdir, "not read: a directory", False),
        ("FIFO", os.mkfifo, "not read: not a regular file", False),
        ("device", lambda p: os.symlink("/dev/zero", p), "not read: not a regular file", False),
        ("link to a directory", lambda p: os.symlink(os.path.dirname(p), p),
         "not read: a directory", False),
        ("no permission", "co80_Text 30\n", "not read: permission denied", False),
    ]
    for name, content, message, held in cases:
        h = Home()
        try:
            os.makedirs(os.path.dirname(h.usual), exist_ok=True)
            if callable(content):
                content(h.usual)
            else:
                h.put(content)
            env = h.env
            if name == "no permission":  # the tests may run as root, whom modes do not stop
                env = dict(h.env, LD_PRELOAD=SHIM, KWE_FAULTS="open:kwe.cfg:13",
                           ASAN_OPTIONS="verify_asan_link_order=0")
            # A macro that plays its own key repeats until the break key.
            result, elapsed, rows = h.kwe(keys="f1 c+f1 c+c f5 c+c", env=env)
            err = result.stderr.decode("utf-8", "replace")
            check(result.returncode == 0 and len(rows) == 51,
                  f"{name}: exit {result.returncode}, {len(rows)} rows, stderr {err[-300:]!r}")
            check(elapsed < START_LIMIT, f"{name}: {elapsed:.2f} s to start and end")
            check(message.replace("%s", h.usual) in err, f"{name}: stderr {err[-600:]!r}")
            check(len(err.splitlines()) <= 2 * 20 + 1, f"{name}: {len(err.splitlines())} lines")
            check(all(len(line) < 400 for line in err.splitlines()), f"{name}: a long message")
            check("runtime error" not in err and "Sanitizer" not in err, f"{name}: {err!r}")
            status, out, _ = h.show(env=env)
            check(("co80_Text           30" in out) == held, f"{name}: --show-config {out!r}")
        finally:
            h.close()


def export_checks():
    h = Home()
    try:
        bin_dir = os.path.join(h.root, "bin")
        kwe, kwecfg = h.programs(bin_dir)

        def export(*args, cwd=h.work):
            r = subprocess.run([kwecfg, *args], cwd=cwd, capture_output=True, timeout=60,
                               env=h.env)
            return r.returncode, r.stdout.decode("utf-8", "replace"), \
                r.stderr.decode("utf-8", "replace")

        # The sample is what --export writes for the shipped kwe; the kwe beside kwecfg is
        # the default, and it is only read, even when nobody may write it.
        os.chmod(kwe, 0o555)
        before = os.stat(kwe)
        status, out, err = export("--export=out.cfg")
        check(status == 0 and out == "" and err == "", f"export: {status} {out!r} {err!r}")
        written = open(os.path.join(h.work, "out.cfg"), "rb").read()
        check(written == open(SAMPLE, "rb").read(),
              "docs/sample.cfg is not what kwecfg --export writes for the shipped kwe "
              "(rewrite it with kwecfg --export=docs/sample.cfg)")
        written.decode("utf-8")
        after = os.stat(kwe)
        check((after.st_mtime_ns, after.st_size) == (before.st_mtime_ns, before.st_size),
              "the export changed the executable")
        os.chmod(kwe, 0o755)

        # Through a link, over an older file: the link stays and points at the new text; no
        # temporary file is left.
        target = os.path.join(h.work, "real.cfg")
        with open(target, "w") as f:
            f.write("old\n")
        os.symlink("real.cfg", os.path.join(h.work, "link.cfg"))
        status, _, err = export("--export=link.cfg", kwe)
        check(status == 0 and os.path.islink(os.path.join(h.work, "link.cfg")) and
              open(target, "rb").read() == written, f"export through a link: {status} {err!r}")
        check(sorted(os.listdir(h.work)) == ["a.txt", "link.cfg", "out.cfg", "real.cfg"],
              f"left behind: {sorted(os.listdir(h.work))}")

        for args, want_status, want in (
                (("--export=x.cfg", "missing"), 1, "kwecfg: missing: File not found."),
                (("--export=x.cfg", "a.txt"), 2, "kwecfg: a.txt: Not a kwe executable file."),
                (("--export=x.cfg", bin_dir), 2, "Cannot open executable file."),
                (("--export=" + kwe, kwe), 2, "is the executable itself: nothing written"),
                (("--export=no/dir/x.cfg", kwe), 2, "cannot write the configuration file"),
                ((kwe,), 2, "usage: kwecfg"),
                (("--export=",), 2, "usage: kwecfg")):
            status, out, err = export(*args)
            check(status == want_status and want in err, f"kwecfg {args}: {status} {err!r}")
        check(open(kwe, "rb").read() == open(KWE, "rb").read(), "a refused export wrote kwe")
        check(not os.path.exists(os.path.join(h.work, "x.cfg")), "a refused export wrote x.cfg")

        # A colour the language cannot say is named, and left out of the file as a comment.
        data = bytearray(open(kwe, "rb").read())
        base = kwecfg_stage.find_area(data)
        data[base + kwecfg_stage.COLORS + 36 + 2] = 200  # co80_Text
        open(kwe, "wb").write(data)
        status, _, err = export("--export=lost.cfg", kwe)
        text = open(os.path.join(h.work, "lost.cfg"), encoding="utf-8").read()
        check(status == 0 and "a configuration file cannot say the colour co80_Text" in err and
              "; not read back: co80_Text           200" in text, f"lost colour: {err!r}")
    finally:
        h.close()


# kwecfg keys that change something on each screen; the files they need are made first.
SCREENS = [
    ("colours", 'enter "1" down down pgup up up up right f10 "7"'),
    ("keys", 'enter "2" f5 down down down enter down f5 enter f10 "7"'),
    ("modes", 'enter "4" right down down left down right down down down down down down down '
              'left down down right f10 "7"'),
    ("help", 'enter "3" "1" "new.hlp" enter enter "7"'),
    ("macros", 'enter "5" "1" "m.mac" enter enter "7"'),
    ("configuration file", 'enter "6" "changes.cfg" enter enter "7"'),
]
CHANGES = ("a+q DeleteLine\nf5 Macro \"one\" enter\nf6 Macro up up up up\nf5 Null\n"
           "Macro a+e \"\xe9t\xe9\"\nc+k w Save\nLeftMargin 50\nRightMargin 49\n"
           "CaseMatch zyx\nco80_Ruler 5\n")


def blocks(data):
    base = kwecfg_stage.find_area(data)
    return [data[base + o:base + o + n] for o, n in kwecfg_stage.BLOCKS]


def round_trips():
    h = Home()
    try:
        bin_dir = os.path.join(h.work, "bin")
        # A macro store as the recorder leaves it: a+f recorded again, longer, around a+g.
        result, _, _ = h.kwe(["--no-config"], 'c+esc a+f3 a+f "ab" a+f3 a+f3 a+g "cd" a+f3 '
                             'a+f3 a+f "y" "abcdefgh" a+f3 c+f3 "m.mac" enter')
        check(os.path.getsize(os.path.join(h.work, "m.mac")) == 4608, "no macro file saved")
        with open(os.path.join(h.work, "new.hlp"), "w") as f:
            f.write("A help screen of its own\n")
        with open(os.path.join(h.work, "changes.cfg"), "w", encoding="utf-8") as f:
            f.write(CHANGES)
        for name, keys in SCREENS:
            patched, kwecfg = h.programs(bin_dir)
            fresh = os.path.join(h.work, "fresh")
            r = h.kwecfg(kwecfg, keys)
            changed = open(patched, "rb").read()
            if not check(r.returncode == 0 and changed != open(KWE, "rb").read(),
                         f"{name}: kwecfg changed nothing: {r.stdout[-300:]!r}"):
                continue
            r = subprocess.run([KWECFG, "--export=exported.cfg", patched], cwd=h.work,
                               capture_output=True, timeout=60)
            check(r.returncode == 0 and r.stderr == b"", f"{name}: export {r.stderr!r}")
            # Read into a fresh copy by kwecfg's menu choice 6 ...
            shutil.copy2(KWE, fresh)
            r = h.kwecfg(KWECFG, f'"{fresh}" enter "6" "exported.cfg" enter enter "7"')
            check(b"==> " not in r.stdout, f"{name}: menu choice 6 reported {r.stdout!r}")
            got, want = blocks(open(fresh, "rb").read()), blocks(changed)
            check(got == want, f"{name}: the blocks read back differ: " + ", ".join(
                str(i) for i in range(6) if got[i] != want[i]))
            # ... and by kwe at start-up: the same settings differ from the shipped ones.
            _, from_file, _ = h.show(["--config=exported.cfg"])
            _, in_executable, _ = h.show(["--no-config"], kwe=patched)
            check(settings_lines(from_file) == settings_lines(in_executable),
                  f"{name}: kwe reads the file otherwise:\n{from_file}\n---\n{in_executable}")
            check(name in ("help",) or settings_lines(in_executable),
                  f"{name}: nothing differs from the shipped settings")
    finally:
        h.close()


def origins():
    """--show-config names the executable for what kwecfg changed, the line for the file."""
    h = Home()
    try:
        kwe, kwecfg = h.programs(os.path.join(h.work, "bin"))
        with open(os.path.join(h.work, "changes.cfg"), "w") as f:
            f.write("co80_Text 30\nf5 Quit\n")
        h.kwecfg(kwecfg, 'enter "6" "changes.cfg" enter enter "7"')
        h.put("; mine\nf5 Help\nmono_Text 1\n")
        status, out, _ = h.show(kwe=kwe)
        lines = [line for line in out.splitlines() if not line.startswith(";")]
        check(lines == ["co80_Text           30                  ; executable",
                        "mono_Text           1                   ; user file, line 3",
                        "f5              Help                    ; user file, line 2"],
              f"origins: {out!r}")
    finally:
        h.close()


for test in (where_the_file_is, four_settings, hostile_files, export_checks, round_trips,
             origins):
    test()
for p in problems:
    print("FAIL", p)
print("settings files: %d problems" % len(problems))
sys.exit(1 if problems else 0)
