#!/usr/bin/env python3
"""The message catalogue's check (po/check.py) refuses every fault a
translation can have: each case spoils one entry of the real po/en.po and
expects the check to name it; the real catalogue itself passes. The web
page's texts are checked as the game's, but for the rules of the screen. With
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
     spoiled('msgstr "All players are in. \\n"',
             'msgstr "' + "All players are in. " * 5 + '\\n"'), "wider than 80"),
    ("an answer letter of two",
     spoiled('msgid "K"\nmsgstr "Y"', 'msgid "K"\nmsgstr "YE"'), "must be one letter"),
    ("two answer letters alike",
     spoiled('msgid "E"\nmsgstr "N"', 'msgid "E"\nmsgstr "Y"'), "must differ"),
    ("a text the program never says",
     ENGLISH + '\nmsgid "Hyvästi"\nmsgstr "Goodbye"\n', "never says 'Hyvästi'"),
    ("a character outside code page 850",
     spoiled('msgstr "Your choice: "', 'msgstr "Your choice (\u20ac): "'), "code page 850"),
    ("a placeholder repeated",
     spoiled('msgstr "Make your choice, %1$s: "', 'msgstr "Make your choice, %1$s (%1$s): "'),
     "placeholders"),
    ("a number left unwritten",
     spoiled('msgstr "Enter the name of player %1$u: "',
             'msgstr "Enter the name of the next player%1$.0u: "'), "only a text"),
    # Counted texts and their forms.
    ("a counted text with one msgstr",
     spoiled('msgid_plural "%1$u: %2$s, %3$u euroa/kpl (%4$u kpl)\\n"\n'
             'msgstr[0] "%1$u: %2$s, %3$u EUR each (%4$u unit)\\n"\n'
             'msgstr[1] "%1$u: %2$s, %3$u EUR each (%4$u units)\\n"',
             'msgstr "%1$u: %2$s, %3$u EUR each (%4$u units)\\n"'), "is counted"),
    ("a text not counted given forms",
     spoiled('msgid "Valintasi: "\nmsgstr "Your choice: "',
             'msgid "Valintasi: "\nmsgid_plural "Valintasi: "\n'
             'msgstr[0] "Your choice: "\nmsgstr[1] "Your choices: "'), "is not counted"),
    ("a form missing",
     spoiled('msgstr[1] "%1$u: %2$s, %3$u EUR each (%4$u units)\\n"\n', ""), "has 1 forms"),
    ("a form untranslated",
     spoiled('msgstr[1] "%1$u: %2$s, %3$u EUR each (%4$u units)\\n"',
             'msgstr[1] ""'), "is not translated"),
    ("the number left out of the form for many",
     spoiled('msgstr[1] "%1$u: %2$s, %3$u EUR each (%4$u units)\\n"',
             'msgstr[1] "%1$u: %2$s, %3$u EUR each (some units)\\n"'), "placeholders"),
    ("a name left out of the form for one",
     spoiled('msgstr[0] "%1$u: %2$s, %3$u EUR each (%4$u unit)\\n"',
             'msgstr[0] "%1$u: it, %3$u EUR each (%4$u unit)\\n"'), "placeholders"),
    ("a plural msgid unlike the Finnish",
     spoiled('msgid_plural "%1$u: %2$s, %3$u euroa/kpl (%4$u kpl)\\n"',
             'msgid_plural "%1$u: %2$s, %3$u euroa/kpl (%4$u kappaletta)\\n"'),
     "must be the same"),
    ("no Plural-Forms",
     spoiled('"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n', ""), "must say Plural-Forms"),
    ("a Plural-Forms that is not an expression of n",
     spoiled("plural=(n != 1);", "plural=exit(1);"), "is not 'nplurals=N"),
    ("a Plural-Forms with a form beyond its number",
     spoiled("plural=(n != 1);", "plural=(n > 1 ? 2 : n);"), "beyond its nplurals=2"),
    ("a Plural-Forms that is not C",
     spoiled("plural=(n != 1);", "plural=(n != 1;"), "without its )"),
    # The web page's texts.
    ("a label of the page missing",
     spoiled('msgid "Uusi peli"\nmsgstr "New game"\n', ""),
     "no translation of 'Uusi peli' (web/index.html:"),
    ("a notice of the page without its name",
     spoiled('msgstr "%1$s\'s turn"', 'msgstr "Whose turn"'), "placeholders"),
    ("a Plural-Forms form no count takes",
     spoiled("nplurals=2; plural=(n != 1);", "nplurals=3; plural=(n != 1);"),
     "no count takes form 2"),
]


class CatalogueCheck(unittest.TestCase):
    texts = check.all_texts(ROOT / "src")

    def problems(self, catalogue: str, name: str = "xx.po") -> list[str]:
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / name
            path.write_text(catalogue, encoding="utf-8")
            return check.check(path, self.texts, MSGFMT)

    def test_the_english_catalogue_passes(self):
        self.assertEqual(self.problems(ENGLISH), [])

    def test_each_fault_is_named(self):
        for name, catalogue, expected in CASES:
            with self.subTest(name):
                problems = self.problems(catalogue)
                self.assertTrue(any(expected in problem for problem in problems), problems)

    def test_a_form_for_one_count_may_leave_its_number_out(self):
        self.assertEqual(self.problems(spoiled(
            'msgstr[0] "%1$u: %2$s, %3$u EUR each (%4$u unit)\\n"',
            'msgstr[0] "%1$u: %2$s, %3$u EUR each (one unit)\\n"')), [])

    def test_a_file_is_named_for_its_language(self):
        for name in ["pt_BR.po", "EN.po", "english.po", "x.po"]:
            with self.subTest(name):
                self.assertTrue(any("named for its language" in problem
                                    for problem in self.problems(ENGLISH, name)))

    def test_the_pages_texts_are_no_screen_lines(self):
        # The page wraps its texts and writes UTF-8.
        self.assertEqual(self.problems(spoiled(
            'msgstr "Game over."', 'msgstr "' + "The game is over (\u2713). " * 6 + '"')), [])

    def test_the_template_asks_for_every_form_of_a_counted_text(self):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "xx.po"
            path.write_text(check.template(self.texts), encoding="utf-8")
            header, entries = check.po_file.read(path)
        counted = {text for text, source in self.texts.items() if source.counted}
        self.assertTrue(counted)
        self.assertEqual({entry.msgid for entry in entries if entry.msgid_plural == entry.msgid},
                         counted)
        self.assertIn("Plural-Forms", header)

    def test_msgfmt_refuses_a_placeholder_that_does_not_match(self):
        if not MSGFMT:
            self.skipTest("msgfmt is not installed")
        problems = self.problems(spoiled('msgstr "Enter the name of player %1$u: "',
                                         'msgstr "Enter the name of player %1$s: "'))
        self.assertTrue(any("msgfmt --check failed" in problem for problem in problems),
                        problems)


if __name__ == "__main__":
    unittest.main()
