#!/usr/bin/env python3
"""Writes the web page's labels script with every catalogue's page texts:
each po/CODE.po's translations of the page's own texts (page_texts.py),
and the language's name in itself (its translation of "suomi"), take the
place of labels.js's empty CATALOGUES, so that the page offers and speaks
every language the catalogues have. An untranslated or fuzzy entry is left
out, and the page says that text in Finnish.

Usage: page.py OUTPUT.js LABELS.js PO_FILE...
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import page_texts  # noqa: E402
import po_file  # noqa: E402

EMPTY = "const CATALOGUES = {};"
# The page's text that each catalogue translates as its language's own name.
NAME = "suomi"


def catalogue(path: pathlib.Path, texts: dict[str, str]) -> dict:
    _, entries = po_file.read(path)
    translated = {}
    for entry in entries:
        if entry.msgid in texts and entry.msgstr and "fuzzy" not in entry.flags:
            translated[entry.msgid] = entry.msgstr
    return {"name": translated.get(NAME, path.stem), "texts": translated}


def main() -> int:
    output, labels = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    texts = page_texts.page_texts()
    catalogues = {path.stem: catalogue(path, texts)
                  for path in sorted(map(pathlib.Path, sys.argv[3:]), key=lambda p: p.stem)}
    source = labels.read_text(encoding="utf-8")
    if source.count(EMPTY) != 1:
        raise SystemExit(f"{labels}: expected {EMPTY!r} once")
    filled = json.dumps(catalogues, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(source.replace(EMPTY, f"const CATALOGUES = {filled};"), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
