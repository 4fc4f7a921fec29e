#!/usr/bin/env python3
"""The game on a real pseudo-terminal: the screen is cleared with the ANSI
sequence wherever the game clears it, a pause returns after one key without
Enter and leaves no stray input, Ctrl-C during a pause ends the program with
the terminal settings as they were, end of input (Ctrl-D) at a question ends
cleanly, and under a UTF-8 locale the letters go out and come in as UTF-8
while the C locale keeps the game's code page 850 bytes.

Usage: pty_test.py path/to/rerizev
"""
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time
import unittest

EXECUTABLE = None
CLEAR = b"\x1b[H\x1b[2J\x1b[3J"
PAUSE = b"Press any key to continue . . . "
TIMEOUT = 10.0


def process_state(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def game_pid(shell):
    """The game started by the job-control shell `shell`."""
    with open(f"/proc/{shell}/task/{shell}/children") as children:
        return int(children.read().split()[0])


class Game:
    """The game started on the slave side of a fresh pseudo-terminal, under
    the given locale."""

    def __init__(self, locale="C", columns=None, arguments=(), job=False):
        self.master, self.slave = os.openpty()
        if columns is not None:
            self.resize(columns)
        self.settings_before = termios.tcgetattr(self.slave)
        self.output = b""

        def become_terminal_owner():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("LC_") and key != "LANG"}
        environment["LC_ALL"] = locale
        self.process = subprocess.Popen(
            # As a job of a shell with job control, the game's process group
            # is not orphaned, so that a stop signal stops it.
            ["bash", "-m", "-c", '"$@"; sleep 60', "bash", EXECUTABLE, *arguments] if job
            else [EXECUTABLE, *arguments], stdin=self.slave, stdout=self.slave, stderr=self.slave,
            env=environment, preexec_fn=become_terminal_owner, close_fds=True)

    def read_until(self, marker: bytes) -> bytes:
        deadline = time.monotonic() + TIMEOUT
        while marker not in self.output:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"no {marker!r} in {self.output[-300:]!r}")
            ready, _, _ = select.select([self.master], [], [], remaining)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"output ended before {marker!r}")
                self.output += chunk
        found = self.output
        self.output = b""
        return found

    def send(self, data: bytes):
        os.write(self.master, data)

    def resize(self, columns):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, columns, 0, 0))

    def settings_now(self):
        return termios.tcgetattr(self.slave)

    def wait_for_key_mode(self):
        """The pause text is written before the terminal is switched over."""
        deadline = time.monotonic() + TIMEOUT
        while self.settings_now()[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the pause never switched the terminal")
            time.sleep(0.01)
        return self.settings_now()

    def wait(self) -> int:
        try:
            return self.process.wait(timeout=TIMEOUT)
        finally:
            os.close(self.master)
            os.close(self.slave)

    def register(self, *names: bytes):
        """The players, default catalogue and settings, up to the opening."""
        for seat, name in enumerate(names, 1):
            self.read_until(b"Anna pelaajan %d nimi: " % seat)
            self.send(name + b"\r")
        return self.end_registration(len(names) + 1)

    def end_registration(self, seat):
        """An empty name at `seat`'s prompt, then the default catalogue and
        settings, up to the opening."""
        self.read_until(b"Anna pelaajan %d nimi: " % seat)
        self.send(b"\r")
        self.read_until(b"(K/E): ")
        self.send(b"e\r")
        self.read_until(b"(K/E): ")
        self.send(b"e\r")
        return self.read_until(b"lopettaaksesi pelin. \r\n")

    def play_to_instructions(self):
        """One player, default catalogue and settings, then menu choice 7."""
        self.register(b"Aino")
        self.send(b"\r")
        self.read_until(b"Tee valintasi, Aino: ")
        self.send(b"7\r")
        self.read_until(PAUSE)


class TerminalTest(unittest.TestCase):
    def test_screen_is_cleared_and_pause_takes_one_key(self):
        game = Game()
        game.read_until(b"Anna pelaajan 1 nimi: ")
        game.send(b"Aino\r")
        game.read_until(b"Anna pelaajan 2 nimi: ")
        game.send(b"\r")
        game.read_until(b"(K/E): ")
        game.send(b"e\r")
        game.read_until(b"(K/E): ")
        game.send(b"e\r")
        opening = game.read_until(b"lopettaaksesi pelin. \r\n")
        self.assertIn(CLEAR + b"Pelikierros 1 alkaa.", opening)
        game.send(b"\r")
        game.read_until(b"Tee valintasi, Aino: ")
        game.send(b"7\r")
        game.read_until(PAUSE)

        waiting = game.wait_for_key_mode()
        self.assertFalse(waiting[3] & termios.ICANON, "pause waits without Enter")
        self.assertFalse(waiting[3] & termios.ECHO, "the key is not echoed")

        # One key, no Enter, and many more keys typed at once (more than one
        # read takes): all are taken by the pause, so the menu question that
        # follows starts empty.
        game.send(b"x" * 100)
        after_pause = game.read_until(b"Tee valintasi, Aino: ")
        self.assertTrue(after_pause.startswith(b"\r\n\r\nValitse seuraavista: "))
        self.assertEqual(game.settings_now(), game.settings_before)
        game.send(b"8\r")
        refused = game.read_until(b"Tee valintasi, Aino: ")
        self.assertIn(b"VIRHE: Valinta pit\x84\x84 olla v\x84lill\x84 1 - 7.", refused)

        game.send(b"\x04")  # Ctrl-D at a question: end of input
        self.assertEqual(game.wait(), 0)

    def test_a_narrow_terminal_gets_a_narrow_layout_from_its_next_screen(self):
        """40 columns and no option: every line fits and the tables take
        their narrow form; the terminal widened to 100 columns gets the
        full layout at the next clearing of the screen."""
        game = Game(columns=40)
        opening = game.register(b"Aino")
        lines = opening.replace(CLEAR, b"\r\n").split(b"\r\n")
        self.assertLessEqual(max(map(len, lines)), 40, opening)
        self.assertIn(b"\r\nPelaaja:\r\n  Rahaa:   Velkaa:", opening)
        self.assertIn(b"\r\n1. Aino\r\n  50 ", opening)
        game.resize(100)
        game.send(b"\r")
        turn = game.read_until(b"Tee valintasi, Aino: ")
        self.assertIn(CLEAR + b"Vuorossa pelaaja 1: Aino.", turn)
        game.send(b"1\r")
        newspaper = game.read_until(PAUSE)
        self.assertIn(b"-" * 73, newspaper)
        game.send(b"\x03")
        self.assertNotEqual(game.wait(), 0)

    def test_a_name_typed_while_computers_register_is_the_persons(self):
        """Typed as soon as the first name prompt shows, at once or a key at
        a time, the person's name reaches the game whole: the computers'
        names appear at once, and nothing typed is taken by their pace."""
        for computers, per_key in ((1, 0.0), (3, 0.12)):
            with self.subTest(computers=computers):
                game = Game(arguments=("-c", str(computers), "-p", "500"))
                game.read_until(b"Anna pelaajan 1 nimi: ")
                for key in b"Aino\r":
                    game.send(bytes([key]))
                    time.sleep(per_key)
                opening = game.end_registration(computers + 2)
                self.assertIn(b"    %d. Aino " % (computers + 1), opening)
                game.send(b"\x03")
                game.wait()

    def test_ctrl_z_while_a_computer_answers_suspends_the_game(self):
        game = Game(arguments=("-c", "1", "-p", "10000"), job=True)
        game.read_until(b"Anna pelaajan 2 nimi: ")
        game.send(b"Aino\r")
        game.end_registration(3)
        game.send(b"\r")
        game.read_until(b"Tee valintasi, Onni Ostaja: ")
        time.sleep(0.2)
        game.send(b"\x1a")
        deadline = time.monotonic() + TIMEOUT
        while process_state(game_pid(game.process.pid)) != "T":
            self.assertLess(time.monotonic(), deadline, "Ctrl-Z did not suspend the game")
            time.sleep(0.02)
        self.assertEqual(game.settings_now(), game.settings_before)
        os.kill(game_pid(game.process.pid), signal.SIGKILL)
        os.killpg(game.process.pid, signal.SIGKILL)
        game.wait()

    def test_ctrl_c_during_pause_restores_the_terminal(self):
        game = Game()
        game.play_to_instructions()
        game.wait_for_key_mode()
        game.send(b"\x03")
        status = game.process.wait(timeout=TIMEOUT)
        self.assertEqual(status, -signal.SIGINT)
        self.assertEqual(game.settings_now(), game.settings_before)
        game.wait()

    def test_end_of_input_at_first_question_ends_cleanly(self):
        game = Game()
        game.read_until(b"Anna pelaajan 1 nimi: ")
        game.send(b"\x04")
        self.assertEqual(game.wait(), 0)

    def test_newspaper_and_victory_clear_the_screen(self):
        game = Game()
        game.register(b"Aino")
        game.send(b"\r")
        game.read_until(b"Tee valintasi, Aino: ")
        game.send(b"1\r")
        newspaper = game.read_until(PAUSE)
        self.assertIn(CLEAR + b"\r\n                     VASKELALEHDEN ERIKOISNUMERO!!!", newspaper)
        game.wait_for_key_mode()
        game.send(b"x")
        game.read_until(b"lopettaaksesi pelin. \r\n")
        game.send(b"\x04")
        self.assertEqual(game.wait(), 0)

        # Aino gives Bert one euro, which lifts him to the winning sum: the
        # next turn's check ends the game in victory.
        game = Game()
        game.read_until(b"Anna pelaajan 1 nimi: ")
        game.send(b"Aino\rBert\r\rE\rK\r1000\r1001\r10\r10\r10\r1000\r\r6\r2\r1\r")
        victory = game.read_until(b"voitti!!!! ")
        self.assertIn(CLEAR + b"\r\nTilanne: \r\n",
                      victory.rsplit(b"Tee valintasi, Aino: ", 1)[1])
        game.send(b"\x04")
        self.assertEqual(game.wait(), 0)


class Utf8LocaleTest(unittest.TestCase):
    def test_letters_are_utf8_both_ways(self):
        game = Game("C.UTF-8")
        title = game.read_until(b"Anna pelaajan 1 nimi: ")
        self.assertIn("Vaskelan Rerizev -peliä. Pelissä on".encode(), title)
        self.assertNotIn(b"\x84", title)
        game.send("Jörö\r".encode())
        # A name counts code page 850 bytes: twenty ä are one too many only
        # with a twenty-first.
        game.read_until(b"Anna pelaajan 2 nimi: ")
        game.send(("ä" * 21 + "\r").encode())
        refused = game.read_until(b"Anna pelaajan 2 nimi: ")
        self.assertIn("VIRHE: Nimen pituus pitää olla välillä 1 - 20. ".encode(), refused)
        game.send(("ä" * 20 + "\r").encode())
        game.read_until(b"Anna pelaajan 3 nimi: ")
        game.send(b"\r")
        for _ in range(2):
            game.read_until(b"(K/E): ")
            game.send(b"e\r")
        opening = game.read_until(b"lopettaaksesi pelin. \r\n")
        self.assertIn("1. Jörö".encode(), opening)
        self.assertIn(("2. " + "ä" * 20).encode(), opening)
        game.send(b"\r")
        turn = game.read_until("Tee valintasi, Jörö: ".encode())
        self.assertIn("Jörö".encode(), turn.split(b"Valitse seuraavista")[0])

        # The pause ends on an ä typed as two bytes, and neither of them is
        # left for the answer that follows.
        game.send(b"7\r")
        game.read_until(PAUSE)
        game.wait_for_key_mode()
        game.send("ä".encode())
        game.read_until("Tee valintasi, Jörö: ".encode())
        game.send(b"8\r")
        refused = game.read_until("Tee valintasi, Jörö: ".encode())
        self.assertIn("VIRHE: Valinta pitää olla välillä 1 - 7.".encode(), refused)
        game.send(b"\x04")
        self.assertEqual(game.wait(), 0)

    def test_c_locale_keeps_code_page_850(self):
        game = Game("C")
        title = game.read_until(b"Anna pelaajan 1 nimi: ")
        self.assertIn(b"Vaskelan Rerizev -peli\x84. Peliss\x84 on", title)
        game.send(b"J\x94r\x94\r")
        game.read_until(b"Anna pelaajan 2 nimi: ")
        game.send(b"\r")
        for _ in range(2):
            game.read_until(b"(K/E): ")
            game.send(b"e\r")
        game.read_until(b"lopettaaksesi pelin. \r\n")
        game.send(b"\r")
        game.read_until(b"Tee valintasi, J\x94r\x94: ")
        game.send(b"\x04")
        self.assertEqual(game.wait(), 0)


if __name__ == "__main__":
    EXECUTABLE = sys.argv.pop(1)
    unittest.main()
