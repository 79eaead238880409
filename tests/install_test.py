#!/usr/bin/env python3
"""Installing: `cmake --install` into a fresh prefix puts both programs, both pages and the
samples where the pages say, and the installed kwecfg's Enter takes the installed kwe; the
Debian package built by CPack holds the same files under /usr.
Usage: install_test.py BUILD_DIR."""
import os
import shutil
import subprocess
import sys
import tempfile

FILES = [
    ("bin/kwe", True),
    ("bin/kwecfg", True),
    ("share/man/man1/kwe.1", False),
    ("share/man/man1/kwecfg.1", False),
    ("share/doc/kwe/sample.cfg", False),
    ("share/doc/kwe/sample.hlp", False),
    ("share/doc/kwe/sample.txt", False),
    ("share/doc/kwe/README.md", False),
]


def main():
    build = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="kwe-install-") as work:
        prefix = os.path.join(work, "prefix")
        done = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                              capture_output=True, text=True)
        if done.returncode != 0:
            failures.append("cmake --install failed: %s" % done.stderr.strip())
        for name, program in FILES:
            path = os.path.join(prefix, name)
            if not os.path.isfile(path):
                failures.append("not installed: %s" % name)
            elif program and not os.access(path, os.X_OK):
                failures.append("not executable: %s" % name)
        kwecfg = os.path.join(prefix, "bin", "kwecfg")
        if os.path.isfile(kwecfg):
            keys = os.path.join(work, "keys")
            with open(keys, "w") as f:
                f.write('enter "7"\n')
            run = subprocess.run([kwecfg, "--keys=" + keys], cwd=work, capture_output=True,
                                 text=True, timeout=60)
            beside = '(<Enter> = "%s")' % os.path.join(prefix, "bin", "kwe")
            if run.returncode != 0 or beside not in run.stdout:
                failures.append("the installed kwecfg does not take the kwe beside it: %r"
                                % run.stdout[:200])

        if shutil.which("dpkg-deb") and shutil.which("cpack"):
            packages = os.path.join(work, "packages")
            done = subprocess.run(["cpack", "-G", "DEB", "-B", packages, "--config",
                                   os.path.join(build, "CPackConfig.cmake")],
                                  capture_output=True, text=True, cwd=work)
            debs = [n for n in os.listdir(packages) if n.endswith(".deb")] \
                if os.path.isdir(packages) else []
            if done.returncode != 0 or len(debs) != 1:
                failures.append("cpack made no package: %s" % (done.stdout + done.stderr)[-400:])
            else:
                listing = subprocess.run(["dpkg-deb", "-c", os.path.join(packages, debs[0])],
                                         capture_output=True, text=True).stdout
                for name, _ in FILES:
                    if "./usr/" + name not in listing:
                        failures.append("not in the package: /usr/%s" % name)
    for f in failures:
        print("FAIL", f)
    print("install: %d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
