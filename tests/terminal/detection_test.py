"""kwe on a pseudo-terminal played by this script: start-up queries, the keyboard protocol
chosen from the answers, synchronized updates, what is given back, a terminal too small, and
a first screen that does not wait for a terminal which never answers (kwe and kwecfg).
Usage: detection_test.py KWE [KWECFG]."""
import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

# A home of the test's own: no settings file of the user running the tests is read.
_HOME = tempfile.TemporaryDirectory(prefix="kwe-home-")
os.environ["HOME"] = _HOME.name
os.environ["XDG_CONFIG_HOME"] = os.path.join(_HOME.name, ".config")


def on_pty(argv, rows, react, cwd=None, seconds=10):
    """Runs argv on a pty of `rows` x 80 (TERM xterm-256color, a UTF-8 locale) until it ends;
    after each read, react(fd, output so far) may type. Returns (all output, exit status)."""
    pid, fd = pty.fork()
    if pid == 0:
        if cwd is not None:
            os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
    output = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
        react(fd, output)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return output, os.waitstatus_to_exitcode(status)


def run(kwe, rows, replies, keys=b"", resize=False):
    """Runs kwe --show-keys on a pty of `rows` x 80; answers the DA1 query with `replies`,
    with `resize` makes the pty one row taller (the whole screen is drawn again), types `keys`
    then Esc twice. Returns (all output, exit status)."""
    state = {"answered": False, "sent_keys": False}

    def react(fd, output):
        if not state["answered"] and b"\x1b[c" in output:
            os.write(fd, replies)
            state["answered"] = True
        if state["answered"] and not state["sent_keys"] and b"Esc twice ends" in output:
            if resize:
                time.sleep(0.2)
                fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows + 1, 80, 0, 0))
                time.sleep(0.2)
            os.write(fd, keys)
            time.sleep(0.2)
            os.write(fd, b"\x1b[27u" if b"\x1b[>29u" in output else b"\x1b")
            time.sleep(0.2)
            os.write(fd, b"\x1b[27u" if b"\x1b[>29u" in output else b"\x1b")
            state["sent_keys"] = True

    return on_pty([kwe, "--show-keys"], rows, react)


def silent_run(argv, cwd, ready, quit_keys, name_answer=None):
    """Runs argv on an 80 x 25 pty that answers none of the queries. Once `ready` is on the
    screen, types `quit_keys`. `name_answer` answers kwecfg's question for the executable.
    Returns (all output, seconds from the first query to `ready`, exit status)."""
    state = {"asked": None, "shown": None, "named": False, "quit": False}

    def react(fd, output):
        if name_answer is not None and not state["named"] and b"file name" in output:
            os.write(fd, name_answer)
            state["named"] = True
        if state["asked"] is None and b"\x1b[?" in output:
            state["asked"] = time.monotonic()
        if state["shown"] is None and ready in output:
            state["shown"] = time.monotonic()
        if state["shown"] is not None and not state["quit"]:
            os.write(fd, quit_keys)
            state["quit"] = True

    output, status = on_pty(argv, 25, react, cwd, 20)
    asked, shown = state["asked"], state["shown"]
    took = shown - asked if shown is not None and asked is not None else None
    return output, took, status


def first_screen_checks(kwe, kwecfg):
    """Against a terminal that never answers, the first screen comes before the end of the
    wait for the answers (which ends in modifyOtherKeys being asked for)."""
    checks = []
    kwe = os.path.abspath(kwe)
    kwecfg = kwecfg and os.path.abspath(kwecfg)
    directory = tempfile.mkdtemp(prefix="kwe-detection-")
    try:
        with open(os.path.join(directory, "a.txt"), "w") as f:
            f.write("first line of a\n")
        runs = [("kwe", [kwe, "a.txt"], b"first line of a", b"\x1bOR", None)]
        if kwecfg:
            copy = os.path.join(directory, "kwe")
            shutil.copy(kwe, copy)
            runs.append(("kwecfg", [kwecfg], b"Change colors", b"7", copy.encode() + b"\r"))
        for name, argv, ready, quit_keys, answer in runs:
            out, took, status = silent_run(argv, directory, ready, quit_keys, answer)
            painted = out.find(ready)
            protocol = out.find(b"\x1b[>4;2m")
            print("%s: first screen %s after the queries" %
                  (name, "never" if took is None else "%.0f ms" % (took * 1000)))
            checks += [
                (painted >= 0, "%s: no first screen without answers" % name),
                (protocol < 0 or painted < protocol,
                 "%s: the first screen waited for the answers" % name),
                (status == 0, "%s: exit status %d without answers" % (name, status)),
            ]
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return checks


def main():
    kwe = sys.argv[1]
    kwecfg = sys.argv[2] if len(sys.argv) > 2 else None
    failures = []

    # A kitty-protocol terminal with synchronized updates. The first screen does not wait for
    # the answers, and small frames reach the terminal whole anyway: the repaint after the
    # resize is the frame that is bracketed.
    out, status = run(kwe, 25, b"\x1b[?0u\x1b[?2026;2$y\x1b[?62;22c", b"\x1b[97;5u", True)
    checks = [
        (b"\x1b[?u\x1b[?2026$p\x1bP$q q\x1b\\\x1b[c" in out,
         "queries kitty flags, mode 2026, the cursor style and DA1"),
        (0 <= out.find(b"\x1b[?1036$p") < out.find(b"\x1b[?1036h"),
         "asks for mode 1036 before it sets it"),
        (b"\x1b[>29u" in out, "pushes the kitty flags"),
        (b"\x1b[>4;2m" not in out, "leaves modifyOtherKeys alone"),
        (b"\x1b[?2026h" in out, "brackets a whole repaint once the terminal knows mode 2026"),
        (b"1E01" in out and b"431" in out, "reads Ctrl+a in the kitty protocol"),
        (out.rfind(b"\x1b[<u") > out.rfind(b"\x1b[>29u"), "pops the kitty flags at exit"),
        (out.endswith(b"\x1b[?1049l"), "ends on the primary screen"),
        (status == 0, "exit status %d" % status),
    ]
    # kitty on a German layout: the key marked Z (where a US keyboard has Y) is Ctrl+Z.
    out, status = run(kwe, 25, b"\x1b[?0u\x1b[?62;22c", b"\x1b[122::121;5u")
    checks += [
        (b"2C1A" in out and b"c+z" in out and b"c+y" not in out,
         "German Ctrl+Z in the kitty protocol is Ctrl+Z"),
    ]
    # A terminal that knows neither.
    out, status = run(kwe, 25, b"\x1b[?1;2c")
    checks += [
        (b"\x1b[>4;2m" in out, "asks for modifyOtherKeys without a kitty answer"),
        (b"\x1b[>29u" not in out, "pushes no kitty flags without a kitty answer"),
        (b"\x1b[?2026h" not in out, "no synchronized update unless the terminal said yes"),
        (status == 0, "exit status %d" % status),
    ]
    # What the terminal had is given back at exit as it answered, and nothing is guessed:
    # a steady block cursor and Alt sending Esc (xterm's metaSendsEscape) stay so.
    out, status = run(kwe, 25, b"\x1bP1$r2 q\x1b\\\x1b[?1036;1$y\x1b[?1;2c")
    exit_bytes = out[out.rfind(b"\x1b[?2026l\x1b[0m"):]
    checks += [
        (b"\x1b[2 q" in exit_bytes, "gives back the steady block cursor"),
        (b"\x1b[0 q" not in exit_bytes, "sends no blinking default cursor at exit"),
        (b"\x1b[?1036h" in exit_bytes and b"\x1b[?1036l" not in exit_bytes,
         "leaves metaSendsEscape on as it was"),
        (status == 0, "exit status %d" % status),
    ]
    out, status = run(kwe, 25, b"\x1b[?1;2c")
    exit_bytes = out[out.rfind(b"\x1b[?2026l\x1b[0m"):]
    checks += [
        (b" q" not in exit_bytes and b"\x1b[?1036" not in exit_bytes,
         "no answer: no cursor style and no mode 1036 sent at exit, %r" % exit_bytes),
    ]
    # modifyOtherKeys confirmed at level 2 (XTQMODKEYS): Alt+x would come encoded, so Esc
    # then x, even within the escape timeout, are two keys.
    out, status = run(kwe, 25, b"\x1b[?1;2c", b"\x1b[>4;2m\x1bx")
    checks += [
        (b"\x1b[?4m" in out, "asks whether modifyOtherKeys is in effect"),
        (b"011B" in out and b"2D78" in out and b"2D00" not in out,
         "Esc then x after a confirmed modifyOtherKeys are Esc and x"),
        (status == 0, "exit status %d" % status),
    ]
    out, status = run(kwe, 25, b"\x1b[?1;2c", b"\x1bx")
    checks += [
        (b"2D00" in out, "Esc x without a confirmed protocol is Alt+x"),
    ]
    # xterm's device attributes have 12 parameters: read as the answer, it ends the wait at
    # once, so an ESC P right behind it is Alt+Shift+P, not the start of an answer string.
    out, status = run(kwe, 25, b"\x1b[?1036;2$y\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c\x1bP")
    exit_bytes = out[out.rfind(b"\x1b[?2026l\x1b[0m"):]
    checks += [
        (b"1900" in out, "a 12-parameter DA1 did not end the wait for the answers"),
        (b"\x1b[?1036l" in exit_bytes, "gives metaSendsEscape back off, as it was"),
        (status == 0, "exit status %d" % status),
    ]
    checks += first_screen_checks(kwe, kwecfg)
    # Too small: a message, status 1, and not one byte to the terminal.
    out, status = run(kwe, 11, b"")
    checks += [
        (status == 1, "too small: exit status %d" % status),
        (b"\x1b" not in out and b"40 x 12" in out, "too small: message only, %r" % out[:80]),
    ]
    for ok, what in checks:
        if not ok:
            failures.append(what)
            print("FAIL", what)
    print("detection: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
