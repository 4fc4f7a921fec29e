#!/usr/bin/env python3
"""Compiles the message catalogue into the program: every po/*.po becomes a
sorted table of its translations of the game's texts (those the sources
say; the web page's own texts go to the page instead) in code page 850,
the game's character set, in one C++ source, so that the program reads no
files. An untranslated or fuzzy entry is left out, and its text is then said in Finnish; the
catalogue's check (check.py) makes CI fail on one. A counted text's forms
are kept in order, separated by NUL bytes, and the header's Plural-Forms
becomes the language's C++ function from a count to its form.

Usage: compile.py OUTPUT.cpp PO_FILE...
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check  # noqa: E402
import po_file  # noqa: E402


def cpp_string(text: str) -> str:
    """A C++ literal of the code page 850 bytes; octal escapes, which never
    swallow a following character as hexadecimal ones can."""
    pieces = []
    for byte in text.encode("cp850"):
        char = chr(byte)
        if char == '"' or char == "\\":
            pieces.append("\\" + char)
        elif 0x20 <= byte < 0x7f:
            pieces.append(char)
        else:
            pieces.append(f"\\{byte:03o}")
    return '"' + "".join(pieces) + '"'


def main() -> int:
    output = pathlib.Path(sys.argv[1])
    said = check.source_texts(check.ROOT / "src")
    tables = []
    for path in sorted(map(pathlib.Path, sys.argv[2:]), key=lambda p: p.stem):
        header, entries = po_file.read(path)
        try:
            plural = po_file.plural_forms(header)
        except ValueError as error:
            raise SystemExit(f"{path}: {error}")
        rows = {}
        for entry in entries:
            forms = entry.translations()
            if entry.msgid not in said or not forms or not all(forms) or "fuzzy" in entry.flags:
                continue
            if entry.msgid_plural is not None and plural is None:
                raise SystemExit(f"{path}:{entry.line}: a counted text, and no Plural-Forms")
            key = po_file.key(entry.msgid)
            if key in rows:
                raise SystemExit(f"{path}:{entry.line}: two texts share the key {key:#x}")
            rows[key] = "\0".join(forms)
        tables.append((path.stem, sorted(rows.items()), plural))

    lines = ["// Made by po/compile.py from the message catalogue; not to be edited.",
             '#include "console/language.hpp"', "", "namespace rerizev {", "namespace {", ""]
    for code, rows, plural in tables:
        if plural:
            lines += [f"std::size_t pluralForm_{code}(std::uint64_t n) {{",
                      "  static_cast<void>(n);",
                      f"  return static_cast<std::size_t>({plural[1]});", "}", ""]
        lines.append(f"constexpr Translation kTranslations_{code}[] = {{")
        for key, text in rows:
            size = len(text.encode("cp850"))
            lines.append(f"    {{0x{key:016x}u, std::string_view({cpp_string(text)}, {size})}},")
        if not rows:
            lines.append("    {0, {}},")
        lines.append("};")
        lines.append("")
    if tables:
        lines.append("constexpr Language kLanguages[] = {")
        for code, rows, plural in tables:
            count = len(rows)
            form = f"pluralForm_{code}" if plural else "nullptr"
            lines.append(f'    {{"{code}", std::span(kTranslations_{code}, {count}), {form}}},')
        lines.append("};")
    lines += ["", "}  // namespace", "",
              "std::span<const Language> translatedLanguages() {"]
    lines.append("  return kLanguages;" if tables else "  return {};")
    lines += ["}", "", "}  // namespace rerizev", ""]
    text = "\n".join(lines)
    output.parent.mkdir(parents=True, exist_ok=True)
    # Written only when it changes, so that editing a source that says no
    # new text compiles no table again.
    if not output.exists() or output.read_text() != text:
        output.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
