#!/usr/bin/env python3
"""Hostile standard input through the real executable over a pipe. Every case
must end by itself with exit status 0 and well-formed output (the title first,
the last line ended), and a run's peak memory must stay within a small
multiple of its longest input line.

Usage: hostile_input_test.py [--launcher COMMAND] path/to/rerizev
                             [--arguments=ARGUMENTS] [--no-memory-check]
A launcher (e.g. `wine` or `node`) is put before the executable; memory is
then reported but not judged, since the measured child is the launcher
rather than the game. ARGUMENTS (split as a shell would) follow the
executable, e.g. "--computers 2": the computer traders then take the first
seats and the person typing, Aino, sits after them.
"""
import argparse
import random
import shlex
import subprocess
import sys
import unittest

COMMAND = None
CHECK_MEMORY = True
# Aino's seat: after the computer traders, when there are any.
SEAT = 1
TITLE = b"             Vaskelan Rerizev      v.1.0    \n"
MB = 1024 * 1024
# Measures the game's own peak memory: the wrapper's only child is the game.
MEASURE = ("import resource, subprocess, sys\n"
           "status = subprocess.run(sys.argv[1:]).returncode\n"
           "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss\n"
           "sys.stderr.write(str(peak))\n"
           "sys.exit(status)\n")

# Answers that reach each kind of question, one player and default settings.
TO_NAME = b""
TO_YES_NO = b"Aino\n\n"
TO_CUSTOM_NUMBER = b"Aino\n\nk\nKello\n"
TO_CONTINUE = b"Aino\n\ne\ne\n"
TO_MENU = TO_CONTINUE + b"\n"
TO_AMOUNT = TO_MENU + b"2\n2\n"
TO_PAUSE = TO_MENU + b"7\n"


def play(data: bytes):
    run = subprocess.run([sys.executable, "-c", MEASURE, *COMMAND], input=data,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return run.returncode, run.stdout, int(run.stderr or b"0") * 1024


def longest_line(data: bytes) -> int:
    return max(len(line) for line in data.split(b"\n"))


class HostileInput(unittest.TestCase):
    def check(self, name: str, data: bytes, expect_in_output: bytes = b""):
        with self.subTest(name):
            status, output, peak = play(data)
            self.assertEqual(status, 0)
            self.assertTrue(output.startswith(TITLE), output[:80])
            self.assertTrue(output.endswith(b"\n"), output[-80:])
            self.assertIn(expect_in_output, output)
            if CHECK_MEMORY:
                self.assertLess(peak, 4 * longest_line(data) + 64 * MB,
                                f"peak memory {peak // MB} MB")
            else:
                print(f"\n{name}: peak memory {peak // MB} MB (not judged)",
                      file=sys.stderr)

    def test_random_bytes(self):
        generator = random.Random(20261212)
        self.check("10 MB of random bytes", generator.randbytes(10 * MB))

    def test_a_50_mb_line_at_every_kind_of_question(self):
        huge_digits = b"7" * (50 * MB) + b"\n"
        huge_text = b"x" * (50 * MB) + b"\n"
        huge_blank = b" " * (50 * MB) + b"\n"
        refused_name = "VIRHE: Nimen pituus pitää olla välillä 1 - 20. ".encode("cp850")
        range_message = "VIRHE: Valinta pitää olla välillä".encode("cp850")
        cases = [
            ("name", TO_NAME + huge_text, refused_name),
            ("blank name", TO_NAME + huge_blank, refused_name),
            ("yes or no", TO_YES_NO + huge_text, b"(K/E): "),
            ("item price", TO_CUSTOM_NUMBER + huge_digits, range_message),
            ("prompt to continue", TO_CONTINUE + huge_text,
             f"Vuorossa pelaaja {SEAT}: Aino.".encode()),
            ("menu", TO_MENU + huge_digits, range_message),
            ("blank amount", TO_AMOUNT + huge_blank, b"Pelikierros 1"),
            ("pause", TO_PAUSE + huge_text, b"Valitse seuraavista: "),
        ]
        for name, data, expected in cases:
            self.check(f"50 MB line at the {name}", data, expected)

    def test_odd_bytes_inside_names_and_numbers(self):
        name = b"A\x00\x84\x94\xff\x80B"
        self.check("NUL and high bytes in a name", name + b"\n\ne\ne\n\n",
                   f"{SEAT}. ".encode() + name)
        self.check("NUL and high bytes in a number",
                   TO_MENU + b"\x008\n\xff7\n9\x003\n", b"Tee valintasi")

    def test_line_ends_and_abrupt_ends(self):
        self.check("only CR line ends", b"Aino\r\rE\rE\r\r2\r")
        # The last "e" has no line feed and is still an answer.
        self.check("a stream ending inside a line", b"Aino\n\ne\ne",
                   b"lopettaaksesi pelin. \n\n")
        self.check("CRLF line ends", b"Aino\r\n\r\ne\r\ne\r\n\r\n7\r\n\r\n",
                   b"Ohjeet: ")

    def test_digits_by_the_thousand(self):
        self.check("thousands of digits at the menu",
                   TO_MENU + b"1" * 5000 + b"\n" + b"0" * 5000 + b"3\n",
                   "VIRHE: Valinta pitää olla välillä 1 - 7.".encode("cp850"))


def computers_in(arguments) -> int:
    """The number of computer traders the program's arguments seat."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("-c", "--computers", type=int, default=0)
    return parser.parse_known_args(arguments)[0].computers


if __name__ == "__main__":
    options = argparse.ArgumentParser()
    options.add_argument("--launcher", default="")
    options.add_argument("--arguments", default="")
    options.add_argument("--no-memory-check", action="store_true")
    options.add_argument("executable")
    known, rest = options.parse_known_args()
    ARGUMENTS = shlex.split(known.arguments)
    COMMAND = shlex.split(known.launcher) + [known.executable] + ARGUMENTS
    CHECK_MEMORY = not (known.launcher or known.no_memory_check)
    SEAT = 1 + computers_in(ARGUMENTS)
    unittest.main(argv=[sys.argv[0]] + rest)
