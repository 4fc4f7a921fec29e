"""Reads the message catalogue's PO files: the entries, their flags and
comments, and the key the program finds a translation by (64-bit FNV-1a of
the Finnish text's code page 850 bytes, computed alike by
src/console/language.hpp).
Shared by the compiler (compile.py) and the check (check.py)."""
import dataclasses
import pathlib
import re

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}


@dataclasses.dataclass
class Entry:
    msgid: str = ""
    msgstr: str = ""
    msgctxt: str | None = None
    flags: set = dataclasses.field(default_factory=set)
    line: int = 0


def unquote(text: str, where: str) -> str:
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ValueError(f"{where}: expected a quoted string, got {text!r}")
    body = text[1:-1]
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), "\\" + m.group(1)), body)


def read(path: pathlib.Path) -> tuple[dict, list[Entry]]:
    """The header's fields and the entries (without the header and without
    obsolete entries), in the order of the file."""
    entries: list[Entry] = []
    entry = Entry()
    field = None
    started = False

    def finish():
        nonlocal entry, started, field
        if started:
            entries.append(entry)
        entry, started, field = Entry(), False, None

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            finish()
        elif line.startswith("#~"):
            continue
        elif line.startswith("#,"):
            if started and field == "msgstr":
                finish()
            entry.flags |= {flag.strip() for flag in line[2:].split(",") if flag.strip()}
        elif line.startswith("#"):
            if started and field == "msgstr":
                finish()
        elif line.startswith('"'):
            if field is None:
                raise ValueError(f"{where}: a string outside an entry")
            setattr(entry, field, (getattr(entry, field) or "") + unquote(line, where))
        else:
            keyword, _, rest = line.partition(" ")
            if keyword not in ("msgctxt", "msgid", "msgstr"):
                raise ValueError(f"{where}: unknown keyword {keyword!r}")
            if keyword in ("msgctxt", "msgid") and started and field == "msgstr":
                finish()
            if not started:
                entry.line = number
            started = True
            field = keyword
            setattr(entry, field, unquote(rest.strip(), where))
    finish()
    header = {}
    if entries and entries[0].msgid == "":
        for header_line in entries.pop(0).msgstr.splitlines():
            name, _, value = header_line.partition(":")
            header[name.strip()] = value.strip()
    return header, entries


def key(msgid: str) -> int:
    value = 0xcbf29ce484222325
    for byte in msgid.encode("cp850"):
        value ^= byte
        value = (value * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return value


PLACEHOLDER = re.compile(r"%(%|(\d)\$([a-z]+))")


def placeholders(text: str) -> list[str]:
    """The placeholders in the order they appear, as "1$u"; %% left out."""
    return [m.group(2) + "$" + m.group(3) for m in PLACEHOLDER.finditer(text) if m.group(2)]


def catalogues(folder: pathlib.Path) -> list[pathlib.Path]:
    return sorted(folder.glob("*.po"))
