"""The web page's own texts, in Finnish as its sources hold them, for the
catalogues: each language translates them in its po/CODE.po beside the
game's texts, and the web build hands every catalogue's translations of
them to the page (page.py).

Two sources hold them:
  - web/index.html: every text in <body> and every title and aria-label
    attribute there, except inside an element marked translate="no" (the
    standard attribute: key letters the game sets, the languages' own
    names); a text is taken as it stands, its blanks included, and one
    without a letter (a number) is no text;
  - web/page/texts.js: the strings of its FINNISH table, one "name: "text","
    line each, a value written as a placeholder (%1$s).
Shared by the check (check.py) and the web build (page.py)."""
import html.parser
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[1]
INDEX = ROOT / "web" / "index.html"
TEXTS = ROOT / "web" / "page" / "texts.js"
ATTRIBUTES = ("title", "aria-label")
# HTML's elements that never hold an end tag.
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
        "source", "track", "wbr"}


class _Reader(html.parser.HTMLParser):
    def __init__(self, name: str):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.texts: dict[str, str] = {}
        self.open: list[tuple[str, bool]] = []  # (tag, translated) of open elements
        self.in_body = False

    def translated(self) -> bool:
        return self.in_body and all(translated for _, translated in self.open)

    def add(self, text: str):
        if any(char.isalpha() for char in text):
            self.texts.setdefault(text, f"{self.name}:{self.getpos()[0]}")

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "body":
            self.in_body = True
            return
        translated = attributes.get("translate") != "no"
        if tag not in VOID:
            self.open.append((tag, translated))
        if self.translated() and translated:
            for attribute in ATTRIBUTES:
                if attributes.get(attribute):
                    self.add(attributes[attribute])

    def handle_endtag(self, tag):
        if tag == "body":
            self.in_body = False
        while self.open:
            if self.open.pop()[0] == tag:
                break

    def handle_data(self, data):
        if self.translated():
            self.add(data)


def index_texts(path: pathlib.Path = INDEX) -> dict[str, str]:
    """The texts of the page's HTML, each with where it first stands."""
    reader = _Reader(str(path.relative_to(ROOT)))
    reader.feed(path.read_text(encoding="utf-8"))
    reader.close()
    return reader.texts


TABLE_LINE = re.compile(r'^\s+[A-Za-z]\w*: ("(?:[^"\\]|\\.)*"),$')


def script_texts(path: pathlib.Path = TEXTS) -> dict[str, str]:
    """The strings of texts.js's FINNISH table, each with its line."""
    texts = {}
    inside = False
    name = str(path.relative_to(ROOT))
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("const FINNISH = {"):
            inside = True
        elif inside and line.startswith("}"):
            return texts
        elif inside:
            match = TABLE_LINE.match(line)
            if match:
                texts.setdefault(json.loads(match.group(1)), f"{name}:{number}")
            elif line.strip() and not line.strip().startswith("//"):
                raise ValueError(f"{name}:{number}: not a line of the table: {line.strip()!r}")
    raise ValueError(f"{name}: no FINNISH table, or one never closed")


def page_texts() -> dict[str, str]:
    """Every Finnish text of the page, each with where it first stands."""
    texts = index_texts()
    for text, where in script_texts().items():
        texts.setdefault(text, where)
    return texts
