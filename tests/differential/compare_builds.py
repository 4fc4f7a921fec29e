#!/usr/bin/env python3
"""Plays the same games through two builds of the game and compares every
byte they write and their exit status. Meant for changes that must not
change the game at all (a new model, a faster turn): the old build is the
reference.

Each side is an executable or a git revision of this repository; a revision
is exported with `git archive` and built (Release, game only) in a scratch
folder. The games are every fuzz input (fuzz/corpus, fuzz/regressions: four
seed bytes, then standard input) and GAMES generated ones: random players,
catalogue and settings, then a random mix of menu choices, amounts, refused
answers, loans that ruin players and the odd stop. The clock is frozen with
libfaketime (Debian package `faketime`), so both builds seed the generator
alike: a fuzz input's clock is its seed, a generated game's clock is drawn
with it.

Usage: compare_builds.py OLD NEW [--games N] [--jobs J] [--keep DIR]
Exits 1 when any game differs; the first differences are kept in DIR.
"""
import argparse
import concurrent.futures
import datetime
import hashlib
import os
import pathlib
import random
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
FAKETIME_LIBRARIES = [
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
]
TIMEOUT_SECONDS = 120


def faketime_library() -> str:
    for path in FAKETIME_LIBRARIES:
        if os.path.exists(path):
            return path
    sys.exit("libfaketime not found: install the Debian package faketime")


def build_revision(revision: str, scratch: pathlib.Path) -> str:
    """The game built from a revision of this repository."""
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--verify",
                             revision + "^{commit}"], check=True, text=True,
                            stdout=subprocess.PIPE).stdout.strip()
    source = scratch / f"src-{commit[:12]}"
    build = scratch / f"build-{commit[:12]}"
    source.mkdir()
    archive = subprocess.Popen(["git", "-C", str(ROOT), "archive", commit],
                               stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", str(source)], stdin=archive.stdout, check=True)
    if archive.wait() != 0:
        sys.exit(f"git archive {revision} failed")
    subprocess.run(["cmake", "-S", str(source), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                    "-DRERIZEV_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "-j2", "--target", "rerizev"], check=True,
                   stdout=subprocess.DEVNULL)
    print(f"built {revision} ({commit[:12]})")
    return str(build / "rerizev")


def executable_of(side: str, scratch: pathlib.Path) -> str:
    if os.path.isfile(side) and os.access(side, os.X_OK):
        return os.path.abspath(side)
    return build_revision(side, scratch)


# ---- the games -------------------------------------------------------------

def fuzz_games():
    """(name, frozen clock, standard input) of every kept fuzz input."""
    for folder in ("corpus", "regressions"):
        for path in sorted((ROOT / "fuzz" / folder).glob("*")):
            if not path.is_file() or path.name.startswith("."):
                continue
            data = path.read_bytes()
            seed = int.from_bytes(data[:4], "big") if data else 0
            yield f"fuzz/{folder}/{path.name}", seed, data[4:]


NAMES = ["Aino", "Bertta", "Celtta", " Dan", "Eero Ek", "a" * 21, "", "Aino"]
KIND_NAMES = ["Kampa", "kampa", "Nuppineula", "Veturi", "Omakotitalo", "Vesilasi",
              "Pöllö".encode("cp850").decode("latin-1"), "x" * 20, "Tuoli"]
JUNK = ["", " ", "abc", "-1", "0", "-0", "0004", "4294967296", "99999999999", "\t7 ",
        "L", " l ", "Lopeta", "k", "e", "1000000", "\r"]


def number_line(rng: random.Random, low: int, high: int) -> str:
    roll = rng.random()
    if roll < 0.1:
        return rng.choice(JUNK)
    if roll < 0.2:
        return str(rng.choice([low - 1, high + 1, low, high]))
    return str(rng.randint(low, high))


def generated_game(index: int):
    """(name, frozen clock, standard input) of generated game `index`."""
    rng = random.Random(index)
    lines = []
    for _ in range(rng.choice([0, 1, 1, 2, 3, 3, 4, 5])):
        lines.append(rng.choice(NAMES) if rng.random() < 0.3 else f"Pelaaja {len(lines)}")
    lines.append("")
    if rng.random() < 0.3:
        lines.append("K")
        for _ in range(rng.randint(0, 4)):
            lines.append(rng.choice(KIND_NAMES))
            floor = rng.choice([1, 1, 5, 10, 100, 100000])
            ceiling = rng.choice([floor, floor * 2, floor * 100, 1000000])
            lines += [str(floor), str(ceiling), str(rng.randint(floor, ceiling)),
                      number_line(rng, 1, 100)]
        lines.append("")
    else:
        lines.append(rng.choice(["E", "e", "x", "Ei"]))
    if rng.random() < 0.5:
        lines.append("K")
        start = rng.randint(1, 1000)
        lines += [str(start), str(rng.randint(start + 1, start * 30)), number_line(rng, 0, 100),
                  number_line(rng, 1, 1000), number_line(rng, 1, 1000),
                  number_line(rng, 1, 1000000)]
    else:
        lines.append("E")

    # A profile per game: how often each kind of answer comes up.
    answers = {
        "newspaper": ["1", ""], "buy": ["2"], "sell": ["3"], "loan": ["4"],
        "repay": ["5"], "sponsor": ["6"], "rules": ["7", ""], "amount": None,
        "blank": [""], "junk": None, "stop": ["L"],
    }
    weights = {name: rng.random() for name in answers}
    weights["stop"] *= 0.01
    weights["newspaper"] += 0.3
    names, chances = list(weights), list(weights.values())
    for _ in range(rng.choice([10, 50, 200, 600, 1500, 3000])):
        kind = rng.choices(names, chances)[0]
        if kind == "amount":
            lines.append(number_line(rng, 1, rng.choice([3, 10, 1000, 1000000])))
        elif kind == "junk":
            lines.append(rng.choice(JUNK))
        else:
            lines += answers[kind]
    text = "\n".join(lines) + ("\n" if rng.random() < 0.9 else "")
    clock = rng.randrange(2**32)
    return f"generated/{index}", clock, text.encode("latin-1")


# ---- running and comparing ---------------------------------------------------

def run(executable: str, clock: int, stdin: bytes, library: str):
    frozen = datetime.datetime.fromtimestamp(clock, datetime.timezone.utc)
    environment = dict(os.environ, TZ="UTC", LD_PRELOAD=library,
                       FAKETIME=frozen.strftime("%Y-%m-%d %H:%M:%S"))
    try:
        done = subprocess.run([executable], input=stdin, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=environment,
                              timeout=TIMEOUT_SECONDS)
        return done.returncode, done.stdout
    except subprocess.TimeoutExpired:
        return "timeout", b""


def compare(game, old: str, new: str, library: str):
    name, clock, stdin = game
    old_status, old_output = run(old, clock, stdin, library)
    new_status, new_output = run(new, clock, stdin, library)
    same = old_status == new_status and old_output == new_output
    return name, same, (clock, stdin, old_status, old_output, new_status, new_output)


def keep_difference(folder: pathlib.Path, name: str, details) -> None:
    clock, stdin, old_status, old_output, new_status, new_output = details
    target = folder / name.replace("/", "_")
    target.mkdir(parents=True, exist_ok=True)
    (target / "input").write_bytes(stdin)
    (target / "clock").write_text(f"{clock}\n")
    (target / "old.out").write_bytes(old_output)
    (target / "new.out").write_bytes(new_output)
    (target / "status").write_text(f"old {old_status}\nnew {new_status}\n")


def check_clock_is_frozen(executable: str, library: str) -> None:
    """Newspapers read under two frozen clocks must differ, and under one
    clock twice must not; otherwise the seed is not the frozen clock."""
    newspapers = b"Aino\n\nE\nE\n" + b"\n1\n\n" * 20
    first, second, other = (run(executable, clock, newspapers, library)[1]
                            for clock in (1_000_000, 1_000_000, 2_000_000))
    if first != second or first == other:
        sys.exit("the clock is not frozen: libfaketime does not reach the game")


def first_difference(old: bytes, new: bytes) -> int:
    return next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("old", help="reference executable or git revision")
    parser.add_argument("new", help="executable or git revision to check")
    parser.add_argument("--games", type=int, default=10_000, help="generated games")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", type=pathlib.Path, default=pathlib.Path("differential-failures"))
    arguments = parser.parse_args()
    library = faketime_library()

    with tempfile.TemporaryDirectory() as scratch:
        old = executable_of(arguments.old, pathlib.Path(scratch))
        new = executable_of(arguments.new, pathlib.Path(scratch))
        check_clock_is_frozen(old, library)

        games = list(fuzz_games())
        fuzz_count = len(games)
        games += (generated_game(i) for i in range(arguments.games))
        differ = []
        output_bytes = 0
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            for name, same, details in pool.map(lambda g: compare(g, old, new, library), games):
                output_bytes += len(details[3])
                if not same:
                    differ.append(name)
                    if len(differ) <= 20:
                        keep_difference(arguments.keep, name, details)
                        print(f"DIFFERS {name}: status {details[2]} / {details[4]}, first "
                              f"different byte {first_difference(details[3], details[5])}")

    print(f"{len(games)} games ({fuzz_count} fuzz inputs, {arguments.games} generated), "
          f"{output_bytes:,} output bytes from the reference: "
          + ("all identical" if not differ else f"{len(differ)} differ"))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
