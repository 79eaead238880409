"""Small helpers for tests that set up files on disk and check their bytes afterwards."""
import os
import subprocess

ROOT = os.geteuid() == 0


def write(path, data, mode=None):
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def lock(directory, locked=True):
    """A directory that takes no new file: chattr +i as root (root writes everywhere else),
    chmod 0555 otherwise; locked=False undoes it."""
    if ROOT:
        subprocess.run(["chattr", "+i" if locked else "-i", directory], check=locked)
    else:
        os.chmod(directory, 0o555 if locked else 0o755)
