"""A program under test in a private tmux server with one pane, 80 x 25 unless asked."""
import fcntl
import os
import shutil
import struct
import termios
import subprocess
import sys
import tempfile
import time
import uuid


def ensure_tmux():
    """Installs tmux when it is missing (the Debian package is named tmux)."""
    if shutil.which("tmux"):
        return
    if os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", "-q", "tmux"], check=False,
                       stdout=subprocess.DEVNULL)
    if not shutil.which("tmux"):
        sys.exit("tmux is needed for the terminal tests and could not be installed")


class TmuxSession:
    def __init__(self, extended_keys="off", environment=None):
        ensure_tmux()
        self.socket = "kwe-test-" + uuid.uuid4().hex[:12]
        self.directory = tempfile.mkdtemp(prefix="kwe-terminal-")
        # A home of its own: no settings file of the user running the tests is read.
        self.home = tempfile.mkdtemp(prefix="kwe-home-")
        self.extended_keys = extended_keys
        self.environment = environment or {}

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def start(self, shell_command, columns=80, rows=25):
        """Starts a shell in a pane of columns x rows and runs `shell_command` in it."""
        env = ["-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8", "-e", "HOME=" + self.home,
               "-e", "XDG_CONFIG_HOME=" + os.path.join(self.home, ".config")]
        for name, value in self.environment.items():
            env += ["-e", "%s=%s" % (name, value)]
        self.tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), *env, "-c",
                  self.directory, "sh")
        self.tmux("set-option", "-g", "escape-time", "0")
        self.tmux("set-option", "-g", "extended-keys", self.extended_keys)
        self.tmux("set-option", "-g", "status", "off")
        self.resize(columns, rows)
        if shell_command:
            self.type_line(shell_command)

    def type_line(self, text):
        self.tmux("send-keys", "-l", text)
        self.tmux("send-keys", "Enter")

    def send(self, *keys):
        self.tmux("send-keys", *keys)

    def send_hex(self, data):
        self.tmux("send-keys", "-H", *["%02x" % b for b in data])

    def capture(self, colours=False):
        args = ["capture-pane", "-p", "-N"]
        if colours:
            args.append("-e")
        return self.tmux(*args)

    def rows(self):
        return self.capture().split("\n")[:25]

    def all_rows(self):
        """Every row of the pane, whatever its height."""
        height = int(self.display("#{pane_height}"))
        return self.capture().split("\n")[:height]

    def resize(self, columns, rows):
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def display(self, format_string):
        return self.tmux("display-message", "-p", format_string).strip()

    def wait_for(self, predicate, timeout=5.0, what="the screen"):
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s"
                                     % (what, self.capture()))
            time.sleep(0.02)

    def wait_for_text(self, text, timeout=5.0):
        # Blanks that end a row are erased rather than written, and tmux leaves erased cells
        # out of what it captures: a prompt's last blank is not looked for.
        shown = text.rstrip(" ")
        return self.wait_for(lambda: shown in self.capture(), timeout, repr(text))

    def wait_until_idle(self, timeout=10.0):
        """Waits until the pane's programs have taken every byte sent to them and wait for
        more: its terminal holds no input and no output, and nothing on it runs (a wait
        for what the keys did, not for a time)."""
        tty = os.open(self.display("#{pane_tty}"), os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            device = os.fstat(tty).st_rdev

            def queued(request):
                return struct.unpack("i", fcntl.ioctl(tty, request, b"\0" * 4))[0]

            def running():
                for pid in filter(str.isdigit, os.listdir("/proc")):
                    try:
                        with open("/proc/%s/stat" % pid) as f:
                            fields = f.read().rsplit(")", 1)[1].split()
                    except OSError:
                        continue
                    if int(fields[4]) == device and fields[0] not in "SZTtIX":
                        return True
                return False

            def idle():
                return not (queued(termios.FIONREAD) or queued(termios.TIOCOUTQ) or running())

            # Twice in a row: a program between two reads may look idle for a moment.
            self.wait_for(lambda: idle() and time.sleep(0.05) is None and idle(), timeout,
                          "the pane's programs to take their input")
        finally:
            os.close(tty)

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.directory, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def run_session_test(run, name):
    """Runs run(kwe, extended_keys) with tmux's extended keys off and on, prints the failures
    and exits with the status ctest reads."""
    kwe = sys.argv[1]
    failures = run(kwe, "off") + run(kwe, "on")
    for f in failures:
        print("FAIL", f)
    print("%s: %d failures" % (name, len(failures)))
    sys.exit(1 if failures else 0)
