#!/usr/bin/env python3
"""The message catalogue's check (po/check.py) refuses every fault a
translation can have: each case spoils one entry of the real po/en.po and
expects the check to name it; the real catalogue itself passes. With
msgfmt installed (Debian package gettext) its own check takes part too.

Usage: catalogue_check_test.py
"""
import pathlib
import shutil
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "po"))
import check  # noqa: E402

ENGLISH = (ROOT / "po" / "en.po").read_text(encoding="utf-8")
MSGFMT = shutil.which("msgfmt") is not None


def spoiled(old: str, new: str) -> str:
    assert ENGLISH.count(old) == 1, old
    return ENGLISH.replace(old, new)


# (what is spoiled, the catalogue, a piece of the problem reported)
CASES = [
    ("an entry missing",
     spoiled('msgid "Valintasi: "\nmsgstr "Your choice: "\n', ""),
     "no translation of 'Valintasi: '"),
    ("an entry untranslated",
     spoiled('msgstr "Your choice: "', 'msgstr ""'), "is not translated"),
    ("an entry fuzzy",
     spoiled('msgid "Valintasi: "', '#, fuzzy\nmsgid "Valintasi: "'), "marked fuzzy"),
    ("a placeholder renumbered",
     spoiled('msgstr "Enter the name of player %1$u: "',
             'msgstr "Enter the name of player %2$u: "'), "placeholders"),
    ("a placeholder of another type",
     spoiled('msgstr "Enter the name of player %1$u: "',
             'msgstr "Enter the name of player %1$s: "'), "placeholders"),
    ("the c-format flag missing",
     spoiled('#, c-format\nmsgid "Anna pelaajan %1$u nimi: "',
             'msgid "Anna pelaajan %1$u nimi: "'), "no c-format flag"),
    ("a line more",
     spoiled('msgstr "ERROR: You have no debt. \\n"',
             'msgstr "ERROR: You have\\nno debt. \\n"'), "line ends"),
    ("a column heading moved",
     spoiled('"    Player:                Money:', '"    Player:               Money:'),
     "columns"),
    ("a line too wide",
     spoiled('msgstr "Players entered. \\n"', 'msgstr "' + "Players entered. " * 5 + '\\n"'),
     "wider than 80"),
    ("an answer letter of two",
     spoiled('msgid "K"\nmsgstr "Y"', 'msgid "K"\nmsgstr "YE"'), "must be one letter"),
    ("two answer letters alike",
     spoiled('msgid "E"\nmsgstr "N"', 'msgid "E"\nmsgstr "Y"'), "must differ"),
    ("a text the program never says",
     ENGLISH + '\nmsgid "Hyvästi"\nmsgstr "Goodbye"\n', "never says 'Hyvästi'"),
    ("a character outside code page 850",
     spoiled('msgstr "Your choice: "', 'msgstr "Your choice (\u20ac): "'), "code page 850"),
]


class CatalogueCheck(unittest.TestCase):
    texts = check.source_texts(ROOT / "src")

    def problems(self, catalogue: str) -> list[str]:
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "xx.po"
            path.write_text(catalogue, encoding="utf-8")
            return check.check(path, self.texts, MSGFMT)

    def test_the_english_catalogue_passes(self):
        self.assertEqual(self.problems(ENGLISH), [])

    def test_each_fault_is_named(self):
        for name, catalogue, expected in CASES:
            with self.subTest(name):
                problems = self.problems(catalogue)
                self.assertTrue(any(expected in problem for problem in problems), problems)

    def test_msgfmt_refuses_a_placeholder_that_does_not_match(self):
        if not MSGFMT:
            self.skipTest("msgfmt is not installed")
        problems = self.problems(spoiled('msgstr "Enter the name of player %1$u: "',
                                         'msgstr "Enter the name of player %1$s: "'))
        self.assertTrue(any("msgfmt --check failed" in problem for problem in problems),
                        problems)


if __name__ == "__main__":
    unittest.main()
