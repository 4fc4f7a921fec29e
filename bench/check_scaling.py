#!/usr/bin/env python3
"""Runs the in-process benchmarks and checks the game's scaling targets:
- one player's turn costs at most linearly more with the number of units
  (100,000 units cost at most 10 times 10,000 units, with 50 % headroom for
  caches);
- a round opening with 1,000 players costs at most 3 times one with 10
  players, over 100,000 units.

Usage: bench/check_scaling.py path/to/game_benchmark
"""
import json
import subprocess
import sys


def main() -> int:
    run = subprocess.run([sys.argv[1], "--benchmark_format=json",
                          "--benchmark_min_time=0.2", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         stdout=subprocess.PIPE, check=True, text=True)
    times = {}
    for entry in json.loads(run.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            times[entry["run_name"]] = entry["cpu_time"]
    for name, value in sorted(times.items()):
        print(f"{name:32} {value / 1000:12.1f} us")

    checks = [
        ("turn: 100,000 units against 10,000",
         times["BM_PlayerTurn/100000"] / times["BM_PlayerTurn/10000"], 15.0),
        ("opening: 1,000 players against 10, at 100,000 units",
         times["BM_RoundOpening/1000/100000"] / times["BM_RoundOpening/10/100000"], 3.0),
    ]
    failed = False
    for label, ratio, limit in checks:
        verdict = "ok" if ratio <= limit else "FAILED"
        failed |= ratio > limit
        print(f"{label}: {ratio:.2f} (at most {limit}) {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
