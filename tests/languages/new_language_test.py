#!/usr/bin/env python3
"""A new language is one file: a copy of the sources (the files git
tracks) with the test catalogue tests/languages/qaa.po dropped into its
po/, and nothing else changed, has the language everywhere:
  - the catalogues' check examines it and finds only the texts it leaves
    untranslated;
  - the program offers --language qaa (in --help and in its errors) and
    plays in it: its texts, its answer letters, its three plural forms,
    and Finnish where it has no translation;
  - with --web, the web build makes its game file, the page's weight check
    weighs it, and the page offers and speaks it (new_language_test.js).

Usage: new_language_test.py [--web] [--keep]
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "tests" / "languages" / "qaa.po"
sys.path.insert(0, str(ROOT / "po"))
import po_file  # noqa: E402

# The test catalogue's own items, with 1, 2 and 5 units: each takes its
# plural form in the list of items to buy.
ANSWERS = ("Aino\n\nJ\nLamp\n1\n40\n8\n1\nVase\n1\n40\n8\n2\nDrum\n1\n40\n8\n5\n\nN\n\n2\n")
SHOWN = [
    "Tervetuloa pelaamaan Vaskelan Rerizev -peliä.",
    "NAME OF PLAYER 1 (QAA): NAME OF PLAYER 2 (QAA): ",
    "OWN ITEMS (QAA)? (J/N): ",
    "TO BUY (QAA): \n1: Lamp, 8 EUR (1 ONE)\n2: Vase, 8 EUR (2 TWO)\n3: Drum, 8 EUR (5 MANY)\n",
]


def run(command: list, **options) -> subprocess.CompletedProcess:
    print("+", " ".join(map(str, command)), flush=True)
    return subprocess.run(command, check=True, **options)


def copy_sources(target: pathlib.Path):
    """The files git tracks, as a fresh clone has them, and the page's npm
    packages when this tree has them installed (to spare a download)."""
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True,
                            capture_output=True).stdout.decode().split("\0")
    for name in filter(None, listed):
        source = ROOT / name
        if source.is_file():
            (target / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, target / name)
    modules = ROOT / "web" / "node_modules"
    if modules.is_dir():
        (target / "web" / "node_modules").symlink_to(modules)
    shutil.copy2(CATALOGUE, target / "po" / CATALOGUE.name)


def check_catalogues(copy: pathlib.Path):
    result = subprocess.run([sys.executable, "po/check.py"], cwd=copy, capture_output=True,
                            text=True)
    lines = result.stdout.splitlines()
    problems, summary = lines[:-1], lines[-1]
    texts = int(summary.split()[0])
    _, entries = po_file.read(CATALOGUE)
    untranslated = texts - len(entries)
    assert result.returncode == 1, result.stdout
    assert summary == f"{texts} texts, 2 catalogues, {untranslated} problems", summary
    assert all(problem.startswith(f"{copy / 'po' / 'qaa.po'}: no translation of ")
               for problem in problems), "\n".join(problems)
    print(f"check: {untranslated} of {texts} texts untranslated in qaa.po, nothing else")


def check_program(copy: pathlib.Path):
    build = copy / "build"
    run(["cmake", "-S", copy, "-B", build, "-DRERIZEV_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "rerizev"],
        stdout=subprocess.DEVNULL)
    program = build / "rerizev"
    shown = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    assert "fi (Finnish, the default), en or qaa" in shown, shown
    for arguments, error in [(["-l"], "a language (fi, en or qaa) must follow '-l'"),
                             (["-l", "sv"], "the language must be fi, en or qaa, not 'sv'")]:
        result = subprocess.run([program, *arguments], capture_output=True, text=True)
        assert result.returncode == 2 and error in result.stderr, result
    played = subprocess.run([program, "--language", "qaa"], input=ANSWERS.encode("cp850"),
                            capture_output=True, check=True).stdout.decode("cp850")
    for text in SHOWN:
        assert text in played, f"{text!r} not in:\n{played}"
    print("program: --language qaa in --help, its errors and its game")


def check_page(copy: pathlib.Path):
    environment = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    run(["cmake", "--preset", "web"], cwd=copy, stdout=subprocess.DEVNULL, env=environment)
    run(["cmake", "--build", "--preset", "web", "-j", str(os.cpu_count() or 2), "--target", "site"],
        cwd=copy, stdout=subprocess.DEVNULL, env=environment)
    site = copy / "build-web" / "site"
    weighed = run([sys.executable, ROOT / "tests" / "web" / "weight_test.py", site],
                  capture_output=True, text=True).stdout
    assert "page with rerizev-qaa.js" in weighed, weighed
    run(["node", ROOT / "tests" / "web" / "new_language_test.js", site])


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", action="store_true", help="build the site and test its page too")
    parser.add_argument("--keep", action="store_true", help="keep the copy for a look")
    arguments = parser.parse_args()
    folder = pathlib.Path(tempfile.mkdtemp(prefix="rerizev-new-language-"))
    try:
        copy_sources(folder)
        check_catalogues(folder)
        check_program(folder)
        if arguments.web:
            check_page(folder)
    finally:
        if arguments.keep:
            print(f"the copy is in {folder}")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    print("new language test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
