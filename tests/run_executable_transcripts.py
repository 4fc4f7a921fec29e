#!/usr/bin/env python3
"""Pipes every transcript that draws no random number through the real
executable and compares its output bytes; covers main and the real streams.

A transcript takes part unless its folder holds a file named `seed` (its
newspaper draws depend on the seed, which only the in-process tests can set).
A file named `language` holds the code of the game's language, given to the
executable as --language.

Usage: run_executable_transcripts.py [--launcher COMMAND] EXECUTABLE FOLDER
The launcher (e.g. `wine`) is put before the executable; its words are split
as a shell would split them.
"""
import argparse
import pathlib
import shlex
import subprocess
import sys


def cp850(path: pathlib.Path) -> bytes:
    return path.read_bytes().decode("utf-8").encode("cp850")


def first_difference(actual: bytes, expected: bytes) -> str:
    at = next((i for i, (a, e) in enumerate(zip(actual, expected)) if a != e),
              min(len(actual), len(expected)))
    return (f"first difference at byte {at}: got {actual[at:at + 40]!r}, "
            f"expected {expected[at:at + 40]!r}")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", default="",
                        help="command that runs the executable, e.g. wine")
    parser.add_argument("executable")
    parser.add_argument("folder", type=pathlib.Path)
    arguments = parser.parse_args()
    command = shlex.split(arguments.launcher) + [arguments.executable]
    root = arguments.folder

    failures = 0
    checked = 0
    for folder in sorted(p.parent for p in root.rglob("expected.txt")):
        if (folder / "seed").exists() or not (folder / "input.txt").exists():
            continue
        checked += 1
        language = folder / "language"
        arguments = ["--language", language.read_text().strip()] if language.exists() else []
        run = subprocess.run(command + arguments, input=cp850(folder / "input.txt"),
                             stdout=subprocess.PIPE, timeout=120)
        expected = cp850(folder / "expected.txt")
        if run.returncode != 0 or run.stdout != expected:
            failures += 1
            print(f"FAIL {folder.relative_to(root)}: status {run.returncode}")
            if run.stdout != expected:
                print("  " + first_difference(run.stdout, expected))
    print(f"{checked} transcripts through the executable, {failures} failed")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
