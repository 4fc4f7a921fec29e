"""Reads the message catalogue's PO files: the entries, their flags and
comments, the key the program finds a translation by (64-bit FNV-1a of
the Finnish text's code page 850 bytes, computed alike by
src/console/language.hpp), and the Plural-Forms header that says which form
of a counted text a count takes.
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
    # A counted text's plural msgid and its forms (msgstr[0], msgstr[1], ...).
    msgid_plural: str | None = None
    forms: dict = dataclasses.field(default_factory=dict)
    flags: set = dataclasses.field(default_factory=set)
    line: int = 0

    def translations(self) -> list[str]:
        """What the entry translates to: its forms in order, or its one text."""
        if self.msgid_plural is None:
            return [self.msgstr]
        return [self.forms.get(n, "") for n in range(max(self.forms, default=-1) + 1)]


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
            if started and (field == "msgstr" or isinstance(field, int)):
                finish()
            entry.flags |= {flag.strip() for flag in line[2:].split(",") if flag.strip()}
        elif line.startswith("#"):
            if started and (field == "msgstr" or isinstance(field, int)):
                finish()
        elif line.startswith('"'):
            if field is None:
                raise ValueError(f"{where}: a string outside an entry")
            if isinstance(field, int):
                entry.forms[field] += unquote(line, where)
            else:
                setattr(entry, field, (getattr(entry, field) or "") + unquote(line, where))
        else:
            keyword, _, rest = line.partition(" ")
            form = re.fullmatch(r"msgstr\[(\d+)\]", keyword)
            if keyword not in ("msgctxt", "msgid", "msgid_plural", "msgstr") and not form:
                raise ValueError(f"{where}: unknown keyword {keyword!r}")
            translating = field == "msgstr" or isinstance(field, int)
            if keyword in ("msgctxt", "msgid") and started and translating:
                finish()
            if not started:
                entry.line = number
            started = True
            if form:
                field = int(form.group(1))
                if field in entry.forms:
                    raise ValueError(f"{where}: msgstr[{field}] given twice")
                entry.forms[field] = unquote(rest.strip(), where)
            else:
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


# %N$u, %N$d, %N$s, and %N$.0s (a text taken and not written, as C's
# printf does it), or %%.
PLACEHOLDER = re.compile(r"%(%|(\d)\$(\.0)?([a-z]+))")


def placeholders(text: str) -> list[str]:
    """The placeholders in the order they appear, as "1$u" (and "1$s" for
    %1$.0s); %% left out."""
    return [m.group(2) + "$" + m.group(4) for m in PLACEHOLDER.finditer(text) if m.group(2)]


def silent_placeholders(text: str) -> list[str]:
    """The placeholders that take their value and write nothing: "%1$.0s"."""
    return [m.group(0) for m in PLACEHOLDER.finditer(text) if m.group(3)]


# A Plural-Forms expression: C's arithmetic, comparisons, logic and ?: on n
# and whole numbers, which C++ reads alike.
PLURAL_FORMS = re.compile(r"\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*([^;]+?)\s*;?\s*")
PLURAL_EXPRESSION = re.compile(r"(?:[n0-9\s()?:<>=!&|%+*/-])+")


def plural_forms(header: dict) -> tuple[int, str] | None:
    """The number of forms and the expression of the header's Plural-Forms,
    or nothing without one. A malformed one raises ValueError."""
    value = header.get("Plural-Forms")
    if value is None:
        return None
    match = PLURAL_FORMS.fullmatch(value)
    if not match or not PLURAL_EXPRESSION.fullmatch(match.group(2)) or int(match.group(1)) < 1:
        raise ValueError(f"Plural-Forms {value!r} is not 'nplurals=N; plural=EXPRESSION;'"
                         " with an expression of n")
    try:
        plural_form(match.group(2), 0)
    except (ValueError, ZeroDivisionError) as error:
        raise ValueError(f"Plural-Forms {value!r}: {error}") from None
    return int(match.group(1)), match.group(2)


def plural_form(expression: str, count: int) -> int:
    """The form the expression gives the count, computed as C computes it."""
    if not PLURAL_EXPRESSION.fullmatch(expression):
        raise ValueError(f"{expression!r} is not an expression of n")
    tokens = re.findall(r"\d+|n|\|\||&&|==|!=|<=|>=|[-+*/%<>!?:()]", expression)
    value, rest = _expression(tokens, count)
    if rest:
        raise ValueError(f"{expression!r}: {' '.join(rest)!r} left over")
    return value


# C's binary operators from the loosest to the tightest.
_BINARY = [
    {"||": lambda a, b: int(bool(a) or bool(b))},
    {"&&": lambda a, b: int(bool(a) and bool(b))},
    {"==": lambda a, b: int(a == b), "!=": lambda a, b: int(a != b)},
    {"<": lambda a, b: int(a < b), ">": lambda a, b: int(a > b),
     "<=": lambda a, b: int(a <= b), ">=": lambda a, b: int(a >= b)},
    {"+": lambda a, b: a + b, "-": lambda a, b: a - b},
    {"*": lambda a, b: a * b, "/": lambda a, b: a // b, "%": lambda a, b: a % b},
]


def _expression(tokens: list[str], n: int) -> tuple[int, list[str]]:
    """condition ? a : b, right-associative, over the binary operators."""
    condition, tokens = _binary(tokens, n, 0)
    if tokens[:1] != ["?"]:
        return condition, tokens
    chosen, tokens = _expression(tokens[1:], n)
    if tokens[:1] != [":"]:
        raise ValueError("?: without its :")
    other, tokens = _expression(tokens[1:], n)
    return (chosen if condition else other), tokens


def _binary(tokens: list[str], n: int, level: int) -> tuple[int, list[str]]:
    if level == len(_BINARY):
        return _unary(tokens, n)
    value, tokens = _binary(tokens, n, level + 1)
    while tokens and tokens[0] in _BINARY[level]:
        operator = _BINARY[level][tokens[0]]
        right, tokens = _binary(tokens[1:], n, level + 1)
        value = operator(value, right)
    return value, tokens


def _unary(tokens: list[str], n: int) -> tuple[int, list[str]]:
    if not tokens:
        raise ValueError("the expression ends too soon")
    token, tokens = tokens[0], tokens[1:]
    if token == "!":
        value, tokens = _unary(tokens, n)
        return int(not value), tokens
    if token == "-":
        value, tokens = _unary(tokens, n)
        return -value, tokens
    if token == "(":
        value, tokens = _expression(tokens, n)
        if tokens[:1] != [")"]:
            raise ValueError("( without its )")
        return value, tokens[1:]
    if token == "n":
        return n, tokens
    if token.isdigit():
        return int(token), tokens
    raise ValueError(f"{token!r} where a value belongs")


def catalogues(folder: pathlib.Path) -> list[pathlib.Path]:
    return sorted(folder.glob("*.po"))
