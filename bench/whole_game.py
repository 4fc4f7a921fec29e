#!/usr/bin/env python3
"""Whole-executable figures: a scripted 3-player game of at least 100,000
turns (mixed actions, a newspaper in about one turn of three) with its output
sent to /dev/null; its speed, output size and peak memory; how many read and
write calls it makes (strace, when installed); and the time from start to the
first question against /bin/true.

Usage: bench/whole_game.py path/to/rerizev [--turns N] [--check]
       bench/whole_game.py path/to/rerizev --scaling [--turns N]
With --check it fails unless writes follow the reads and the 64 KiB output
buffer (at most one per read plus one per 64 KiB of output), and start-up
stays within 3 times /bin/true.
With --scaling it plays the same script for 1,000 turns and for N turns
(default 100,000) side by side and fails unless a turn of the long game
costs at most 2 times a turn of the short one: the game must not slow down
as the newspaper fills the market.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SETUP = "Aino\nBertta\nCeltta\n\ne\nk\n1000\n1000000\n10\n10\n10\n1000\n"
# Three blocks make about six and a half turns, one newspaper in three:
# newspapers with their pauses, purchases of one unit, sales of as many as
# allowed, repayments and the instructions. Any answer that does not fit the
# question in front of it is skipped or refused and the next line is taken,
# so the game never stalls, and no line is a lone L, so it never stops at the
# prompt. Loans and gifts are left out: a misplaced empty answer would give
# away all the money, and a debt left to compound for thousands of rounds
# would remove every player long before the last turn.
BLOCKS = ["1\n\n2\n1\n1\n3\n1\n\n", "1\n\n5\n\n1\n\n2\n2\n1\n",
          "1\n\n7\n\n3\n2\n\n5\n\n1\n\n"]
TURNS_PER_CYCLE = 6
MEASURE_FROM_PYTHON = (
    "import resource, subprocess, sys\n"
    "status = subprocess.run(sys.argv[1:]).returncode\n"
    "sys.stderr.write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))\n"
    "sys.exit(status)\n")


def script(turns: int) -> bytes:
    return (SETUP + "".join(BLOCKS) * (turns // TURNS_PER_CYCLE + 1)).encode()


def run_game(executable, input_path, output_path):
    """Seconds and peak memory in bytes. GNU time, where installed, measures
    the game alone; the Python fallback also counts the interpreter's fork."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        if os.path.exists("/usr/bin/time"):
            command = ["/usr/bin/time", "-f", "%M", executable]
        else:
            command = [sys.executable, "-c", MEASURE_FROM_PYTHON, executable]
        start = time.perf_counter()
        run = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                             check=True)
        seconds = time.perf_counter() - start
    return seconds, int(run.stderr.split()[-1]) * 1024


def syscall_counts(executable, input_path):
    if not shutil.which("strace"):
        return None
    with tempfile.NamedTemporaryFile() as report, open(input_path, "rb") as stdin, \
            open(os.devnull, "wb") as devnull:
        subprocess.run(["strace", "-c", "-e", "trace=read,write", "-o", report.name,
                        executable], stdin=stdin, stdout=devnull, check=True)
        text = open(report.name).read()
    counts = {}
    for name in ("read", "write"):
        match = re.search(rf"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?{name}$", text, re.M)
        counts[name] = int(match.group(1)) if match else 0
    return counts


def startup_ratio(executable, runs=200):
    def median_time(command):
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        return statistics.median(times)
    game, true = median_time([executable]), median_time(["/bin/true"])
    return game, true


def seconds_per_turn(executable, turns, runs):
    """The best of `runs` runs, per turn played, and the turns played."""
    with tempfile.TemporaryDirectory() as work:
        input_path = os.path.join(work, "input.txt")
        output_path = os.path.join(work, "output.txt")
        with open(input_path, "wb") as file:
            file.write(script(turns))
        best = min(run_game(executable, input_path, os.devnull)[0] for _ in range(runs))
        run_game(executable, input_path, output_path)
        played = open(output_path, "rb").read().count(b"Vuorossa pelaaja ")
    return best / played, played


def check_scaling(executable, turns, limit=2.0):
    short, short_turns = seconds_per_turn(executable, 1000, runs=7)
    long, long_turns = seconds_per_turn(executable, turns, runs=2)
    ratio = long / short
    print(f"per turn: {short_turns:,} turns {short * 1e6:.2f} us, "
          f"{long_turns:,} turns {long * 1e6:.2f} us, ratio {ratio:.2f} (at most {limit})")
    if ratio > limit:
        print("FAILED: a long game's turns cost more than its first ones")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("--turns", type=int, default=100_000)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--scaling", action="store_true")
    args = parser.parse_args()
    if args.scaling:
        return check_scaling(args.executable, args.turns)

    with tempfile.TemporaryDirectory() as work:
        input_path = os.path.join(work, "input.txt")
        output_path = os.path.join(work, "output.txt")
        with open(input_path, "wb") as file:
            file.write(script(args.turns))
        seconds, peak = run_game(args.executable, input_path, os.devnull)
        run_game(args.executable, input_path, output_path)
        output = open(output_path, "rb").read()
        turns = output.count(b"Vuorossa pelaaja ")
        counts = syscall_counts(args.executable, input_path)

    print(f"whole game: {turns} turns in {seconds:.2f} s = {turns / seconds:,.0f} turns/s, "
          f"{len(output):,} output bytes, peak memory {peak / 2**20:.1f} MiB")
    failures = []
    if counts:
        print(f"system calls: {counts['read']:,} reads, {counts['write']:,} writes")
        if counts["write"] > counts["read"] + len(output) // 65536 + 2:
            failures.append("writes follow the lines, not the reads")
    game, true = startup_ratio(args.executable)
    print(f"start-up to the first question: {game * 1000:.2f} ms "
          f"(/bin/true {true * 1000:.2f} ms, ratio {game / true:.2f})")
    if game > 3 * true:
        failures.append("start-up slower than 3 times /bin/true")
    if turns < args.turns:
        failures.append(f"only {turns} turns were played")
    if args.check and failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
