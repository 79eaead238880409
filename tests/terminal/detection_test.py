"""kwe on a pseudo-terminal played by this script: start-up queries, the keyboard protocol
chosen from the answers, synchronized updates, what is given back, a terminal too small.
Usage: detection_test.py KWE."""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time


def run(kwe, rows, replies, keys=b""):
    """Runs kwe --show-keys on a pty of `rows` x 80; answers the DA1 query with `replies`,
    types `keys` then Esc twice. Returns (all output, exit status)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(kwe, [kwe, "--show-keys"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
    output = b""
    answered = False
    deadline = time.monotonic() + 10
    sent_keys = False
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
        if not answered and b"\x1b[c" in output:
            os.write(fd, replies)
            answered = True
        if answered and not sent_keys and b"Esc twice ends" in output:
            os.write(fd, keys)
            time.sleep(0.2)
            os.write(fd, b"\x1b[27u" if b"\x1b[>29u" in output else b"\x1b")
            time.sleep(0.2)
            os.write(fd, b"\x1b[27u" if b"\x1b[>29u" in output else b"\x1b")
            sent_keys = True
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return output, os.waitstatus_to_exitcode(status)


def main():
    kwe = sys.argv[1]
    failures = []

    # A kitty-protocol terminal with synchronized updates.
    out, status = run(kwe, 25, b"\x1b[?0u\x1b[?2026;2$y\x1b[?62;22c", b"\x1b[97;5u")
    checks = [
        (b"\x1b[?u\x1b[?2026$p\x1bP$q q\x1b\\\x1b[?1036$p\x1b[c" in out,
         "queries kitty flags, mode 2026, the cursor style, mode 1036 and DA1"),
        (b"\x1b[>29u" in out, "pushes the kitty flags"),
        (b"\x1b[>4;2m" not in out, "leaves modifyOtherKeys alone"),
        (b"\x1b[?2026h" in out, "brackets frames once the terminal knows mode 2026"),
        (b"1E01" in out and b"431" in out, "reads Ctrl+a in the kitty protocol"),
        (out.rfind(b"\x1b[<u") > out.rfind(b"\x1b[>29u"), "pops the kitty flags at exit"),
        (out.endswith(b"\x1b[?1049l"), "ends on the primary screen"),
        (status == 0, "exit status %d" % status),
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
