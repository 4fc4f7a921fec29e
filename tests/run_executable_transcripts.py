#!/usr/bin/env python3
"""Pipes every transcript that draws no random number through the real
executable and compares its output bytes; covers main and the real streams.

A transcript takes part unless its folder holds a file named `seed` (its
newspaper draws depend on the seed, which only the in-process tests can set).
"""
import pathlib
import subprocess
import sys


def cp850(path: pathlib.Path) -> bytes:
    return path.read_bytes().decode("utf-8").encode("cp850")


def main() -> int:
    executable, root = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = 0
    checked = 0
    for folder in sorted(p.parent for p in root.rglob("expected.txt")):
        if (folder / "seed").exists() or not (folder / "input.txt").exists():
            continue
        checked += 1
        run = subprocess.run([executable], input=cp850(folder / "input.txt"),
                             stdout=subprocess.PIPE, timeout=60)
        expected = cp850(folder / "expected.txt")
        if run.returncode != 0 or run.stdout != expected:
            failures += 1
            print(f"FAIL {folder.relative_to(root)}: status {run.returncode}")
    print(f"{checked} transcripts through the executable, {failures} failed")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
