#!/usr/bin/env python3
"""Checks the message catalogue against the texts the program says.

Every text of the game is written in Finnish in the sources as "..."_msg,
and the web page's own texts in Finnish in web/index.html and
web/page/texts.js (page_texts.py reads them); this finds them all and
checks each po/*.po:
  - it is named for its language's code, the code players give --language
    and the page's list: two or three lower-case letters (po/sv.po);
  - msgfmt --check accepts it (with --msgfmt; Debian package gettext);
  - it translates every text of the sources and nothing else, with no empty
    or fuzzy entry;
  - a text with a placeholder or a %% is marked c-format, so that msgfmt
    compares them, and holds the same placeholders (checked here too; a
    text placeholder may be written %1$.0s, which takes its value and
    writes nothing);
  - a text the sources write "..."_counted has a msgid_plural (the same
    Finnish, which has one form) and one form per plural form of the
    header's Plural-Forms; every other text has one msgstr. Each form keeps
    the placeholders, except that a form the Plural-Forms gives to a single
    count may leave that count's number out ("one unit");
  - a translation has as many lines as the Finnish, so that every screen
    keeps its number of lines, and each table heading keeps its columns;
  - every line fits in 80 columns with the longest names and large numbers
    in it (or is no wider than the Finnish line);
  - the answer letters are single distinct letters, and every text is in
    code page 850, the game's character set.
The page's texts are not screen lines: the page wraps them and speaks
UTF-8, so the last three rules hold for the game's texts only.

Usage: check.py [--msgfmt] [--sources DIR] [PO_FILE...]
       check.py --template      writes a PO template of every text, the
                                start of a new language's file
"""
import argparse
import dataclasses
import pathlib
import re
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import page_texts  # noqa: E402
import po_file  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[1]
LETTERS = ("K", "E", "L")
WIDTH = 80
# The widest values a placeholder takes in play: a player's label ("8. "
# and a name of 20 bytes) and a number of seven digits.
WIDEST = {"s": "x" * 23, "u": "9" * 7, "d": "-" * 1 + "9" * 7}
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}


def string_literals(source: str):
    """The C++ string literals of the source, outside comments, as (body,
    suffix, end of the literal, line); raw strings are not used here."""
    at = 0
    line = 1
    while at < len(source):
        char = source[at]
        if source.startswith("//", at):
            at = source.find("\n", at)
            at = len(source) if at < 0 else at
        elif source.startswith("/*", at):
            end = source.index("*/", at) + 2
            line += source.count("\n", at, end)
            at = end
        elif char == "'":
            match = re.compile(r"'(\\.|[^'\\])*'").match(source, at)
            at = match.end() if match else at + 1
        elif char == '"':
            match = re.compile(r'"((?:\\.|[^"\\\n])*)"([A-Za-z_0-9]*)').match(source, at)
            if not match:
                raise ValueError(f"line {line}: a string literal not understood")
            yield match.group(1), match.group(2), match.end(), line
            at = match.end()
        else:
            if char == "\n":
                line += 1
            at += 1


def unescape(body: str, where: str) -> str:
    def replace(match):
        if match.group(1) not in ESCAPES:
            raise ValueError(f"{where}: escape \\{match.group(1)} not understood")
        return ESCAPES[match.group(1)]
    return re.sub(r"\\(.)", replace, body)


@dataclasses.dataclass
class SourceText:
    where: str
    counted: bool = False
    # Only the web page says it: no screen line of the game.
    page: bool = False


SUFFIXES = {"_msg": False, "_counted": True}
# The counts at which a form is looked at: whether it serves one count only.
COUNTS = range(0, 1001)


def source_texts(folder: pathlib.Path) -> dict[str, SourceText]:
    """Each Finnish text of the sources with where it is first said and
    whether it is counted. Adjacent literals join into one text, as the
    compiler joins them."""
    texts = {}
    for path in sorted(list(folder.rglob("*.cpp")) + list(folder.rglob("*.hpp"))):
        source = path.read_text(encoding="utf-8")
        pending = []
        previous_end = None
        for body, suffix, end, line in string_literals(source):
            start = end - len(body) - len(suffix) - 2
            if previous_end is None or source[previous_end:start].strip():
                pending = []
            where = f"{path.relative_to(ROOT)}:{line}"
            pending.append(body)
            previous_end = end
            if suffix in SUFFIXES and source[:start].rstrip().endswith("operator"):
                pending, previous_end = [], None
            elif suffix in SUFFIXES:
                text = unescape("".join(pending), where)
                found = texts.setdefault(text, SourceText(where, SUFFIXES[suffix]))
                if found.counted != SUFFIXES[suffix]:
                    raise ValueError(f"{where}: {text!r} is counted at {found.where} "
                                     "and not here, or the other way round")
                pending, previous_end = [], None
            elif suffix:
                pending, previous_end = [], None
    return texts


def all_texts(folder: pathlib.Path) -> dict[str, SourceText]:
    """The game's texts in the sources under folder, then the web page's."""
    texts = source_texts(folder)
    for text, where in page_texts.page_texts().items():
        texts.setdefault(text, SourceText(where, page=True))
    return texts


def quote(text: str) -> str:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    pieces = [piece + "\\n" for piece in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if len(pieces) <= 1:
        return f'"{pieces[0] if pieces else ""}"'
    return '""\n' + "\n".join(f'"{piece}"' for piece in pieces)


def template(texts: dict[str, SourceText]) -> str:
    out = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"', ""]
    for text, source in texts.items():
        out.append(f"#: {source.where}")
        if "%" in text:
            out.append("#, c-format")
        out.append(f"msgid {quote(text)}")
        if source.counted:
            out.append(f"msgid_plural {quote(text)}")
            out += ['msgstr[0] ""', 'msgstr[1] ""']
        else:
            out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


def columns(line: str) -> list[int]:
    """Where the fields of a table heading start: after two blanks or more."""
    return [m.start(1) for m in re.finditer(r"(?:^|  )(\S)", line)]


def widest(line: str) -> int:
    def value(match):
        if match.group(1) == "%":
            return "%"
        return "" if match.group(3) else WIDEST.get(match.group(4), "")
    return len(po_file.PLACEHOLDER.sub(value, line))


def kinds(text: str) -> list[str]:
    """The placeholders a text holds, sorted: "1$u", "2$s"."""
    return sorted(po_file.placeholders(text))


def check(path: pathlib.Path, texts: dict[str, SourceText], msgfmt: bool) -> list[str]:
    problems = []
    if msgfmt:
        run = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", str(path)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"{path}: msgfmt --check failed:\n{run.stderr.rstrip()}")
    if not re.fullmatch(r"[a-z]{2,3}", path.stem):
        problems.append(f"{path}: the file is named for its language's code, two or three "
                        "lower-case letters (sv.po)")
    header, entries = po_file.read(path)
    if "charset=UTF-8" not in header.get("Content-Type", ""):
        problems.append(f"{path}: the header must say charset=UTF-8")
    try:
        plural = po_file.plural_forms(header)
    except ValueError as error:
        problems.append(f"{path}: {error}")
        plural = None
    if "Plural-Forms" not in header and any(text.counted for text in texts.values()):
        problems.append(f"{path}: the header must say Plural-Forms: the program has "
                        "counted texts")
    # The forms that serve a single count: those may leave its number out.
    single = set()
    if plural:
        served = {}
        try:
            for count in COUNTS:
                served.setdefault(po_file.plural_form(plural[1], count), []).append(count)
        except ZeroDivisionError:
            problems.append(f"{path}: the Plural-Forms divides by zero at {count}")
        single = {form for form, counts in served.items() if len(counts) == 1}
        for form in range(plural[0]):
            if form not in served:
                problems.append(f"{path}: no count takes form {form} of the Plural-Forms")
        for form in sorted(set(served) - set(range(plural[0]))):
            problems.append(f"{path}: the Plural-Forms gives {served[form][0]} form {form}, "
                            f"beyond its nplurals={plural[0]}")
    seen = set()
    for entry in entries:
        where = f"{path}:{entry.line}"
        source = entry.msgid
        if source in seen:
            problems.append(f"{where}: {source!r} is translated twice")
        seen.add(source)
        if source not in texts:
            problems.append(f"{where}: the program never says {source!r}")
            continue
        counted = texts[source].counted
        if counted and entry.msgid_plural is None:
            problems.append(f"{where}: {source!r} is counted: it needs msgid_plural and a "
                            "msgstr[N] for each plural form")
            continue
        if not counted and entry.msgid_plural is not None:
            problems.append(f"{where}: {source!r} is not counted: it takes one msgstr")
            continue
        if counted and entry.msgid_plural != source:
            problems.append(f"{where}: the msgid_plural of {source!r} must be the same "
                            "Finnish text")
        targets = entry.translations()
        if counted and plural and len(targets) != plural[0]:
            problems.append(f"{where}: {source!r} has {len(targets)} forms, the "
                            f"Plural-Forms {plural[0]}")
        if not targets or not all(targets):
            problems.append(f"{where}: {source!r} is not translated")
            continue
        if "fuzzy" in entry.flags:
            problems.append(f"{where}: {source!r} is marked fuzzy")
        if entry.msgctxt is not None:
            problems.append(f"{where}: the program gives its texts no context")
        if "%" in source and "c-format" not in entry.flags:
            problems.append(f"{where}: {source!r} has placeholders but no c-format flag")
        for form, target in enumerate(targets):
            problems += check_text(where, source, target, counted and form in single,
                                   not texts[source].page)
        if source in LETTERS and len(entry.msgstr.encode("cp850", "replace")) != 1:
            problems.append(f"{where}: the answer letter {entry.msgstr!r} must be one letter")
    letters = [entry.msgstr for entry in entries if entry.msgid in LETTERS]
    if len(set(letters)) != len(letters):
        problems.append(f"{path}: the answer letters {letters} must differ")
    for text, source in texts.items():
        if text not in seen:
            problems.append(f"{path}: no translation of {text!r} ({source.where})")
    return problems


def check_text(where: str, source: str, target: str, one_count: bool,
               screen: bool = True) -> list[str]:
    """One translation (or one form of a counted one) against its Finnish;
    screen for a text of the game's screens."""
    problems = []
    wanted, given = kinds(source), kinds(target)
    # A form for a single count may leave a number out: "one unit".
    left_out = [kind for kind in wanted if kind not in given]
    numbers_left_out = one_count and all(kind.endswith(("$u", "$d")) for kind in left_out)
    if given != wanted and not (numbers_left_out and given == [
            kind for kind in wanted if kind not in left_out]):
        problems.append(f"{where}: the placeholders of {target!r} are not {wanted}")
    for silent in po_file.silent_placeholders(target):
        if not silent.endswith("s"):
            problems.append(f"{where}: {silent} in {target!r}: only a text can be left "
                            "unwritten")
    if not screen:
        return problems
    try:
        target.encode("cp850")
    except UnicodeEncodeError as error:
        problems.append(f"{where}: {target!r} is not in code page 850 ({error.reason})")
    if source.count("\n") != target.count("\n"):
        problems.append(f"{where}: {target!r} has {target.count(chr(10))} line ends, "
                        f"the Finnish {source.count(chr(10))}")
        return problems
    for finnish, translated in zip(source.split("\n"), target.split("\n")):
        if widest(translated) > max(WIDTH, widest(finnish)):
            problems.append(f"{where}: {translated!r} can be wider than {WIDTH} columns")
        if len(columns(finnish)) >= 3 and columns(finnish) != columns(translated):
            problems.append(f"{where}: the columns of {translated!r} must start at "
                            f"{columns(finnish)}")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--msgfmt", action="store_true",
                        help="also run msgfmt --check (Debian package gettext)")
    parser.add_argument("--template", action="store_true")
    parser.add_argument("--sources", type=pathlib.Path, default=ROOT / "src")
    parser.add_argument("catalogues", nargs="*", type=pathlib.Path)
    arguments = parser.parse_args()
    texts = all_texts(arguments.sources)
    if arguments.template:
        sys.stdout.write(template(texts))
        return 0
    if arguments.msgfmt and shutil.which("msgfmt") is None:
        print("msgfmt is missing: install the Debian package gettext")
        return 1
    catalogues = arguments.catalogues or po_file.catalogues(ROOT / "po")
    problems = []
    for path in catalogues:
        problems += check(path, texts, arguments.msgfmt)
    for problem in problems:
        print(problem)
    print(f"{len(texts)} texts, {len(catalogues)} catalogues, {len(problems)} problems")
    return 1 if problems or not catalogues else 0


if __name__ == "__main__":
    sys.exit(main())
