#!/usr/bin/env python3
"""A saved game continues exactly: through the WebAssembly filter for node,
given the seed and the number of computer traders the web page records, a
game stopped after any answer k of the people shows exactly what the
uninterrupted game showed up to that answer, so replaying the recorded seed
and answers and going on gives the uninterrupted game byte for byte; the
computer traders answer their own questions again as they did. Stops are
tried at a pause, at the prompt to continue and at other questions. Where
libfaketime is installed, the seeded filter also plays the same game as the
native program with its clock frozen at that second, with and without
computer traders.

Usage: resume_test.py path/to/rerizev-node.js [path/to/native/rerizev]
"""
import datetime
import os
import random
import shutil
import subprocess
import sys
import unittest

FILTER = None
NATIVE = None
PAUSE = b"Press any key to continue . . . "
PROMPT_TO_CONTINUE = b"lopettaaksesi pelin. \n"
SETUP = ["Väinö", "Äijä", "", "e", "k", "40", "600", "10", "10", "10", "1000"]
# The computer traders' names as the game writes them, seat by seat.
TRADERS = ["Onni Ostaja".encode("cp850"), "Maija Myyjä".encode("cp850")]


def play(seed: int, answers, computers: int = 0) -> bytes:
    """The game's output for the people's answers, given as the web page
    gives its game the seed and the number of computer traders."""
    data = "".join(answer + "\n" for answer in answers).encode("cp850")
    arguments = [str(seed)] + (["--computers", str(computers)] if computers else [])
    run = subprocess.run(["node", FILTER, *arguments], input=data, stdout=subprocess.PIPE,
                         check=True, timeout=120)
    return run.stdout


def generated_answers(generator: random.Random, count: int):
    """Setup, then answers of the kinds the game asks for, mostly sensible:
    menu choices (the newspaper often), list choices, amounts, blanks."""
    answers = list(SETUP)
    while len(answers) < count:
        answers.append(generator.choice(["", "1", "1", "1", "2", "3", "4", "5", "6", "7"]))
        answers.extend(generator.choice(["", "1", "2", "3", "5", "20", "x"])
                       for _ in range(generator.randint(0, 2)))
    return answers


def waiting_at(output_before_end: bytes) -> str:
    if output_before_end.endswith(PAUSE):
        return "pause"
    if output_before_end.endswith(PROMPT_TO_CONTINUE):
        return "prompt to continue"
    return "question"


class ResumedGame(unittest.TestCase):
    def check_stops(self, games: int, computers: int = 0):
        """Plays `games` games through, then stopped at 13 answers each, and
        gives the uninterrupted games' outputs and where the stops waited."""
        seen = set()
        outputs = []
        for game in range(games):
            generator = random.Random(20261213 + game)
            seed = generator.randrange(2 ** 32)
            answers = generated_answers(generator, 160)
            uninterrupted = play(seed, answers, computers)
            outputs.append(uninterrupted)
            stops = sorted(generator.sample(range(1, len(answers)), 12) + [len(SETUP)])
            for k in stops:
                with self.subTest(game=game, seed=seed, computers=computers, k=k):
                    stopped = play(seed, answers[:k], computers)
                    # The stopped game ends its last line when input ends;
                    # before that it shows exactly the uninterrupted game, so
                    # the record (seed, answers[:k]) rebuilds that screen and
                    # the answers after k continue the same game.
                    self.assertTrue(stopped.endswith(b"\n"))
                    shown = stopped[:-1]
                    if len(shown) == len(uninterrupted) - 1:
                        continue  # the game was already over at answer k
                    self.assertEqual(uninterrupted[:len(shown)], shown)
                    seen.add(waiting_at(shown))
        self.assertEqual(seen, {"pause", "prompt to continue", "question"})
        return outputs

    def test_a_game_stopped_after_any_answer_continues_exactly(self):
        self.check_stops(games=4)

    def test_a_game_with_computer_traders_stopped_after_any_answer_continues_exactly(self):
        for computers in (1, 2):
            outputs = self.check_stops(games=2, computers=computers)
            for output in outputs:
                # The traders registered first, under their names, and took
                # their own turns: their menu choices are echoed after the
                # question, which the people's answers never are here.
                registered = b"".join(b"Anna pelaajan %d nimi: %s\n" % (seat, name)
                                      for seat, name in enumerate(TRADERS[:computers], 1))
                self.assertIn(registered + b"Anna pelaajan %d nimi: " % (computers + 1), output)
                for name in TRADERS[:computers]:
                    self.assertRegex(output, rb"Tee valintasi, %s: [1-7]\n" % name)

    def test_a_seed_that_is_not_a_32_bit_number_is_refused(self):
        # One line on the error output, nothing played.
        cases = [("abc", "the seed must be a number from 0 to 4294967295, not 'abc'"),
                 ("-1", "unknown option '-1'"),
                 ("4294967296", "the seed must be a number from 0 to 4294967295, not '4294967296'")]
        for seed, error in cases:
            with self.subTest(seed=seed):
                run = subprocess.run(["node", FILTER, seed], input=b"Aino\n",
                                     capture_output=True, timeout=60)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, b"")
                self.assertEqual(run.stderr.decode(),
                                 f"rerizev-node.js: {error} (see --help)\n")

    def test_the_seed_plays_the_native_game_of_that_second(self):
        if not NATIVE or not shutil.which("faketime"):
            self.skipTest("needs the native program and faketime")
        generator = random.Random(7)
        answers = generated_answers(generator, 200)
        data = "".join(answer + "\n" for answer in answers).encode("cp850")
        for second, computers in ((1765584000, 0), (1893456000, 0), (1765584000, 2)):
            with self.subTest(second=second, computers=computers):
                # An absolute time stops the clock at that second.
                frozen = datetime.datetime.fromtimestamp(second, datetime.timezone.utc)
                native = subprocess.run(
                    ["faketime", frozen.strftime("%Y-%m-%d %H:%M:%S"), NATIVE,
                     "--computers", str(computers)], input=data,
                    stdout=subprocess.PIPE, check=True, timeout=120,
                    env=dict(os.environ, TZ="UTC")).stdout
                self.assertEqual(play(second % 2 ** 32, answers, computers), native)


if __name__ == "__main__":
    FILTER = sys.argv.pop(1)
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        NATIVE = sys.argv.pop(1)
    unittest.main()
