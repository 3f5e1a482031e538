#!/usr/bin/python3
"""The search page's index, read in headless Chromium: every character the
engine folds is found as the page folds what is typed; counts are exact
across pieces of names, whether a query is answered from the index, by
reading every piece (shorter than the index's grams) or by reading the names
the engine leaves to the page; a piece missing is said, never taken for
fewer matches.

    /usr/bin/python3 test_search_index.py --cli PATH/TO/ordivex-cli [unittest options]
"""

import argparse
import os
import shutil
import sys
import tempfile
import unicodedata
import unittest
from pathlib import Path

from selenium.webdriver.support.ui import WebDriverWait

sys.dont_write_bytecode = True  # the helper lies in the source tree: leave no cache beside it
from headless_chromium import Browser  # noqa: E402
from search_pages import open_loaded  # noqa: E402
from source_trees import list_tree  # noqa: E402

CLI = None
# The ranges the engine folds itself (tools/make-fold-table).
FOLDED_RANGES = [(0x00A0, 0x0250), (0x0300, 0x0370), (0x0400, 0x0500)]
# More than one piece of names (about 2 MB each).
MANY = 100_000
# Names the engine leaves to the page, among the many.
GREEK = ['\u03a9mega arquivo %d.txt' % k for k in range(5)]

# Sets each query in turn and waits for its whole answer; returns, per query,
# the status line and the names shown.
ASK_ALL = """
const done = arguments[arguments.length - 1];
const queries = arguments[0];
const field = document.getElementById('busca');
const root = document.documentElement;
const answers = [];
function next(k) {
    if (k === queries.length) {
        done(answers);
        return;
    }
    field.value = queries[k];
    field.dispatchEvent(new Event('input'));
    (function wait() {
        if (root.dataset.respondida !== field.value)
            return setTimeout(wait, 2);
        answers.push([document.getElementById('estado').textContent,
                      Array.from(document.querySelectorAll('#resultados a'), a => a.textContent)]);
        next(k + 1);
    })();
}
next(0);
"""


def fold(text):
    """The page's folding: lower case, decomposed, the marks dropped."""
    return ''.join(c for c in unicodedata.normalize('NFD', text.lower())
                   if not unicodedata.category(c).startswith('M'))


def many_name(k):
    return 'arquivo %06d.txt' % k


def status(total, shown=300):
    number = '{:,}'.format(total).replace(',', '.')
    if total == 0:
        return 'Nenhum item encontrado.'
    if total > shown:
        return 'Mostrando %d de %s itens encontrados.' % (shown, number)
    return '%s %s.' % (number, 'item encontrado' if total == 1 else 'itens encontrados')


class SearchIndex(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='ordivex-search-index-')
        source = os.path.join(cls.work.name, 'src')
        os.makedirs(os.path.join(source, 'tabela'))
        os.makedirs(os.path.join(source, 'muitos'))
        cls.characters = [chr(code) for first, end in FOLDED_RANGES for code in range(first, end)]
        for c in cls.characters:
            Path(source, 'tabela', 'k' + c + 'kk').touch()
        cls.many = [many_name(k) for k in range(MANY)] + GREEK
        for name in cls.many:
            Path(source, 'muitos', name).touch()
        destination = os.path.join(cls.work.name, 'out')
        os.mkdir(destination)
        list_tree([CLI, '--quiet', '--search', '--depth', '1', source, destination, 'L'])
        cls.top = os.path.join(destination, 'L')
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.driver.set_script_timeout(120)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.work.cleanup()

    def ask(self, queries, top=None):
        url = Path(top or self.top, 'busca.html').as_uri()
        self.assertEqual(open_loaded(self.driver, url), 'sim')
        return self.driver.execute_async_script(ASK_ALL, queries)

    def test_the_names_are_in_several_pieces(self):
        self.assertGreater(len(list(Path(self.top, 'busca').glob('dados-*.js'))), 1)
        self.assertGreater(len(list(Path(self.top, 'busca').glob('indice-*.js'))), 1)

    def test_every_character_the_engine_folds_is_found_as_the_page_folds_it(self):
        queries = ['k' + c + 'kk' for c in self.characters]
        for c, (state, names) in zip(self.characters, self.ask(queries)):
            with self.subTest(character='U+%04X' % ord(c)):
                self.assertIn('k' + c + 'kk', names, state)

    def test_counts_are_exact_however_a_query_is_answered(self):
        names = self.many + ['k' + c + 'kk' for c in self.characters] + ['muitos', 'tabela']
        queries = [
            'arquivo 0999',    # from the index, in one piece
            '99999',           # from the index, across pieces
            '0.t',             # one gram
            '7',               # shorter than a gram: every piece read
            'zz',
            '\u03c9mega',      # only names the engine leaves to the page can hold it
            'mega arquivo',    # from the index and from those names
            'arquivo 1000000', # nothing
        ]
        for query, (state, shown) in zip(queries, self.ask(queries)):
            with self.subTest(query=query):
                expected = sorted(name for name in names if fold(query) in fold(name))
                self.assertEqual(state, status(len(expected)))
                self.assertEqual(len(shown), min(300, len(expected)))
                self.assertTrue(set(shown) <= set(expected))
        # In the pages' order: the folder's entries as its page lists them.
        state, shown = self.ask(['arquivo 0999'])[0]
        self.assertEqual(shown, [many_name(k) for k in range(99900, 100000)])

    def test_a_piece_missing_is_said(self):
        broken = os.path.join(self.work.name, 'broken')
        shutil.copytree(self.top, broken)
        for piece in Path(broken, 'busca').glob('indice-*.js'):
            piece.unlink()
        self.assertEqual(open_loaded(self.driver, Path(broken, 'busca.html').as_uri()), 'sim')
        self.driver.execute_script("""
            const field = document.getElementById('busca');
            field.value = 'arquivo';
            field.dispatchEvent(new Event('input'));""")
        WebDriverWait(self.driver, 30).until(
            lambda d: d.execute_script('return document.documentElement.dataset.carregado') == 'falhou')
        self.assertEqual(self.driver.execute_script("return document.getElementById('estado').textContent"),
                         'A listagem não pôde ser lida por inteiro.')
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('#resultados li').length"), 0)


def main():
    global CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', required=True, help='the ordivex-cli to test')
    options, rest = parser.parse_known_args()
    CLI = os.path.abspath(options.cli)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
