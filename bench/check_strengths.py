#!/usr/bin/env python3
"""A short run of the strengths' table: each strength of the computer
traders against random answers, the plain strategy with each of its debt
habits and the other strengths, on the first GAMES seeds. Fails when a win rate falls more than MARGIN
points below the figure of the strengths' table in doc/computer-traders.md
for the same match, so that a change of strategy that weakens a strength is
caught.

Usage: check_strengths.py path/to/trader_benchmark [--games N] [--readme FILE]
  --readme: the Markdown file that holds the table (default
            doc/computer-traders.md)
"""
import argparse
import pathlib
import re
import subprocess
import sys

MARGIN = 5.0
LEVELS = ("easy", "normal", "hard")
BASELINES = ("random", "plain", "plain never repaying", "plain repaying at once")
# Every cell of the table: each strength against each baseline and each other
# strength.
MATCHES = {(level, against) for level in LEVELS
           for against in BASELINES + tuple(other for other in LEVELS if other != level)}


def win_rates(text: str) -> dict:
    """(strength, against) -> win rate in % from the rows of a Markdown table
    whose first two cells are a strength and an opponent."""
    rates = {}
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 3 or cells[0] not in LEVELS:
            continue
        rate = next((cell for cell in cells if cell.endswith("%") or cell.endswith("%**")), None)
        if rate is None:
            continue
        rates[(cells[0], cells[1])] = float(re.sub(r"[^0-9.]", "", rate))
    return rates


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("benchmark")
    parser.add_argument("--games", type=int, default=1000)
    parser.add_argument("--readme", default=str(pathlib.Path(__file__).resolve().parent.parent
                                                / "doc" / "computer-traders.md"))
    arguments = parser.parse_args()

    expected = win_rates(pathlib.Path(arguments.readme).read_text(encoding="utf-8"))
    if set(expected) != MATCHES:
        print(f"the strengths table of {arguments.readme} lacks "
              f"{sorted(MATCHES - set(expected))} and has {sorted(set(expected) - MATCHES)} "
              f"beyond its {len(MATCHES)} rows")
        return 1
    run = subprocess.run([arguments.benchmark, "--strengths", "--games", str(arguments.games)],
                         stdout=subprocess.PIPE, text=True, check=True)
    measured = win_rates(run.stdout)
    failed = False
    for match, figure in sorted(expected.items()):
        rate = measured.get(match)
        verdict = "ok"
        if rate is None or rate < figure - MARGIN:
            verdict = "MORE THAN %.0f POINTS BELOW" % MARGIN
            failed = True
        print(f"{match[0]:>6} vs {match[1]:<22}  table {figure:6.2f} %  "
              f"now {rate if rate is not None else float('nan'):6.2f} %  {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
