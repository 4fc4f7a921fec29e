#!/usr/bin/env python3
"""The game through luit on a UTF-8 pseudo-terminal: the title reads with a
real UTF-8 "ä", and a name typed with "ö" comes back as "ö" in the game's
own lines. Skipped when luit 2.0 is not installed.

Usage: luit_test.py path/to/rerizev
"""
import os
import select
import shutil
import subprocess
import sys
import time
import unittest

EXECUTABLE = None
TIMEOUT = 10.0


def luit_available() -> bool:
    luit = shutil.which("luit")
    if not luit:
        return False
    version = subprocess.run([luit, "-V"], capture_output=True, text=True)
    return version.returncode == 0 and "2." in version.stdout + version.stderr


@unittest.skipUnless(luit_available(), "luit 2.0 is not installed")
class ThroughLuit(unittest.TestCase):
    def test_letters_are_utf8_both_ways(self):
        master, slave = os.openpty()
        environment = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        process = subprocess.Popen(["luit", "-encoding", "CP850", "--", EXECUTABLE],
                                   stdin=slave, stdout=slave, stderr=slave,
                                   env=environment, start_new_session=True)
        os.close(slave)
        output = b""

        def read_until(marker: bytes):
            nonlocal output
            deadline = time.monotonic() + TIMEOUT
            while marker not in output:
                ready, _, _ = select.select([master], [], [], max(0, deadline - time.monotonic()))
                if not ready:
                    self.fail(f"no {marker!r} in {output[-300:]!r}")
                try:
                    output += os.read(master, 65536)
                except OSError:
                    self.fail(f"output ended before {marker!r}")

        try:
            read_until("Tervetuloa pelaamaan Vaskelan Rerizev -peliä.".encode("utf-8"))
            read_until(b"Anna pelaajan 1 nimi: ")
            os.write(master, "Jörö\r".encode("utf-8"))
            read_until(b"Anna pelaajan 2 nimi: ")
            os.write(master, b"\r")
            read_until(b"(K/E): ")
            os.write(master, b"e\r")
            read_until(b"(K/E): ")
            os.write(master, b"e\r")
            read_until("1. Jörö ".encode("utf-8"))
        finally:
            process.kill()
            process.wait()
            os.close(master)
        self.assertNotIn(b"\x84", output)


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
