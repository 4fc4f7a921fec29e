#!/usr/bin/env python3
"""A saved game continues exactly: through the WebAssembly filter for node,
given the seed the web page records, a game stopped after any answer k shows
exactly what the uninterrupted game showed up to that answer, so replaying
the recorded seed and answers and going on gives the uninterrupted game byte
for byte. Stops are tried at a pause, at the prompt to continue and at other
questions. Where libfaketime is installed, the seeded filter also plays the
same game as the native program with its clock frozen at that second.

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


def play(seed: int, answers) -> bytes:
    data = "".join(answer + "\n" for answer in answers).encode("cp850")
    run = subprocess.run(["node", FILTER, str(seed)], input=data, stdout=subprocess.PIPE,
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
    def test_a_game_stopped_after_any_answer_continues_exactly(self):
        seen = set()
        for game in range(4):
            generator = random.Random(20261213 + game)
            seed = generator.randrange(2 ** 32)
            answers = generated_answers(generator, 160)
            uninterrupted = play(seed, answers)
            stops = sorted(generator.sample(range(1, len(answers)), 12) + [len(SETUP)])
            for k in stops:
                with self.subTest(game=game, seed=seed, k=k):
                    stopped = play(seed, answers[:k])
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

    def test_a_seed_that_is_not_a_32_bit_number_is_refused(self):
        for seed in ("abc", "-1", "4294967296"):
            with self.subTest(seed=seed):
                run = subprocess.run(["node", FILTER, seed], input=b"Aino\n",
                                     capture_output=True, timeout=60)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, b"")
                self.assertIn(b"usage:", run.stderr)

    def test_the_seed_plays_the_native_game_of_that_second(self):
        if not NATIVE or not shutil.which("faketime"):
            self.skipTest("needs the native program and faketime")
        generator = random.Random(7)
        answers = generated_answers(generator, 200)
        data = "".join(answer + "\n" for answer in answers).encode("cp850")
        for second in (1765584000, 1893456000):
            with self.subTest(second=second):
                # An absolute time stops the clock at that second.
                frozen = datetime.datetime.fromtimestamp(second, datetime.timezone.utc)
                native = subprocess.run(
                    ["faketime", frozen.strftime("%Y-%m-%d %H:%M:%S"), NATIVE], input=data,
                    stdout=subprocess.PIPE, check=True, timeout=120,
                    env=dict(os.environ, TZ="UTC")).stdout
                self.assertEqual(play(second % 2 ** 32, answers), native)


if __name__ == "__main__":
    FILTER = sys.argv.pop(1)
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        NATIVE = sys.argv.pop(1)
    unittest.main()
