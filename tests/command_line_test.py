#!/usr/bin/env python3
"""The executable's command line: --help, refused command lines, the game as
before without arguments, and computer traders seated with --computers.

Usage: command_line_test.py [--launcher COMMAND] path/to/rerizev
A launcher (e.g. `wine` or `node`) is put before the executable. The program
names itself by the executable's file name without ".exe"; a program whose
name ends in ".js" (the node filter) also takes a seed as its argument.
"""
import pathlib
import shlex
import subprocess
import sys
import unittest

COMMAND = None
PROGRAM = None
TAKES_SEED = False
TRANSCRIPTS = pathlib.Path(__file__).resolve().parent / "transcripts"
TITLE = b"             Vaskelan Rerizev      v.1.0    \n"
# One person, default catalogue and settings; input ends at the first
# prompt to continue.
ONE_PERSON = b"Aino\n\nE\nE\n"


def run(arguments, data=ONE_PERSON):
    return subprocess.run(COMMAND + arguments, input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)


def transcript(name: str) -> bytes:
    return (TRANSCRIPTS / name).read_bytes().decode("utf-8").encode("cp850")


class CommandLine(unittest.TestCase):
    def test_help_prints_the_usage_and_starts_no_game(self):
        usage = f"Usage: {PROGRAM} [OPTION]...".encode()
        if TAKES_SEED:
            usage += b" [SEED]"
        for arguments in (["--help"], ["-h"], ["-c", "2", "--help"]):
            with self.subTest(arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(usage + b"\n"), result.stdout)
                for option in (b"-c, --computers N", b"-s, --strength LEVEL",
                               b"-p, --pace MS", b"-l, --language L"):
                    self.assertIn(option, result.stdout)
                self.assertNotIn(TITLE, result.stdout)
                self.assertEqual(result.stderr, b"")

    def test_a_refused_command_line_says_so_in_one_line_and_starts_no_game(self):
        refused = [["-c", "9"], ["--computers", "-1"], ["--computers=x"], ["-c"],
                   ["--computers"], ["--bogus"], ["-c", "1\n2"], ["1", "2"], ["-c9"],
                   ["-s", "expert"], ["--strength"], ["--pace=fast"], ["-p", "10001"],
                   ["--language", "sv"], ["-l"], ["--language=EN"],
                   ["-c", "3", "--strength", "easy,hard"], ["-c2", "-s", "easy,expert"],
                   ["-s", "hard,normal"]]
        if not TAKES_SEED:
            refused.append(["42"])
        else:
            refused.append(["4294967296"])
        for arguments in refused:
            with self.subTest(arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertTrue(result.stderr.startswith(f"{PROGRAM}: ".encode()),
                                result.stderr)
                self.assertTrue(result.stderr.endswith(b" (see --help)\n"), result.stderr)
                self.assertEqual(result.stderr.count(b"\n"), 1, result.stderr)

    def test_without_computers_the_game_plays_as_before(self):
        data = transcript("setup/defaults/input.txt")
        expected = transcript("setup/defaults/expected.txt")
        for arguments in ([], ["--computers", "0"], ["-c", "0"], ["--"], ["-c0"],
                          ["-s", "hard", "-p", "0"], ["--pace=2000"]):
            with self.subTest(arguments):
                result = run(arguments, data)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout, expected)
                self.assertEqual(result.stderr, b"")

    def test_the_language_option_chooses_the_game_s_language(self):
        data = transcript("setup/defaults/input.txt")
        finnish = transcript("setup/defaults/expected.txt")
        for arguments in (["--language", "fi"], ["-l", "fi"], ["--language=fi"]):
            with self.subTest(arguments):
                self.assertEqual(run(arguments, data).stdout, finnish)
        welcome = b"Welcome to Vaskelan Rerizev! The aim of the game is to be the first \n"
        for arguments in (["--language", "en"], ["-l", "en"], ["--language=en"]):
            with self.subTest(arguments):
                result = run(arguments, b"Aino\n\nN\nN\n")
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(TITLE), result.stdout[:80])
                self.assertIn(welcome, result.stdout)
                # N answered both questions: the round opened on the defaults.
                self.assertIn(b"    Ruler                10             5         1 to 25\n"
                              b"    Comb ", result.stdout)
                self.assertTrue(result.stdout.endswith(
                    b"\nPress Enter to continue, or type Q to quit the game. \n\n"),
                    result.stdout[-100:])
                self.assertEqual(result.stderr, b"")
        # The computer traders register under their English names.
        result = run(["-l", "en", "-c", "2"], b"Aino\n\nN\nN\n")
        self.assertIn(b"Enter the name of player 1: Barry Bargain\n"
                      b"Enter the name of player 2: Sally Sells\n"
                      b"Enter the name of player 3: ", result.stdout)

    def test_one_computer_registers_first_with_its_name_echoed(self):
        registration = (b"Anna pelaajan 1 nimi: Onni Ostaja\n"
                        b"Anna pelaajan 2 nimi: Anna pelaajan 3 nimi: "
                        b"Pelaajat annettu. \n")
        for arguments in (["--computers", "1"], ["-c", "1"], ["--computers=1"], ["-c1"],
                          ["--computers", "1", "--strength=easy"], ["-shard", "-c1"],
                          ["-c", "1", "-s", "hard"]):
            with self.subTest(arguments):
                result = run(arguments)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(TITLE), result.stdout[:80])
                self.assertIn(registration, result.stdout)
                # The person answers the table's questions: the catalogue and
                # settings questions show no echoed answer.
                self.assertIn("Haluatteko määritellä itse esineet? (K/E): "
                              "Haluatteko määritellä itse pelin asetukset? (K/E): "
                              .encode("cp850"), result.stdout)
                self.assertIn(b"    1. Onni Ostaja ", result.stdout)
                self.assertIn(b"    2. Aino ", result.stdout)
                self.assertEqual(result.stderr, b"")


if __name__ == "__main__":
    LAUNCHER = []
    if len(sys.argv) > 2 and sys.argv[1] == "--launcher":
        LAUNCHER = shlex.split(sys.argv[2])
        del sys.argv[1:3]
    EXECUTABLE = sys.argv.pop(1)
    COMMAND = LAUNCHER + [EXECUTABLE]
    PROGRAM = pathlib.Path(EXECUTABLE).name.removesuffix(".exe")
    TAKES_SEED = PROGRAM.endswith(".js")
    unittest.main()
