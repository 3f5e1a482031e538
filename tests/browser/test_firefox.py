#!/usr/bin/python3
"""The search page and the shelf in headless Firefox ESR, from file://: the
queries of the Chromium test find the same entries, with the same folders,
each linking to a page that lists it, and no name turns into script. Exits 77
(skipped) when Debian's firefox-esr is not installed.

    /usr/bin/python3 test_firefox.py --cli PATH/TO/ordivex-cli [unittest options]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # the helpers lie in the source tree: leave no cache beside them
from headless_firefox import Firefox  # noqa: E402
from source_trees import build_tree, list_tree, url_path  # noqa: E402
import test_search  # noqa: E402  (its tree and its queries)

CLI = None
SKIPPED = 77

# Each query in turn, answered whole; per query the results as the reader sees them.
ASK_ALL = """
const done = arguments[arguments.length - 1];
const queries = arguments[0];
const field = document.getElementById('busca');
const root = document.documentElement;
const answers = [];
window.alert = window.confirm = window.prompt = function () { window.__called = true; };
function next(k) {
    if (k === queries.length)
        return done({answers: answers, called: window.__called === true});
    field.value = queries[k];
    field.dispatchEvent(new Event('input'));
    (function wait() {
        if (root.dataset.respondida !== field.value)
            return setTimeout(wait, 2);
        answers.push(Array.from(document.querySelectorAll('#resultados > li'), li => ({
            name: li.querySelector('a').textContent,
            href: li.querySelector('a').href,
            folder: li.querySelector('.pasta').textContent,
            listing: li.querySelector('.lista') ? li.querySelector('.lista').textContent : null,
        })));
        next(k + 1);
    })();
}
next(0);
"""

LISTED_NAMES = """
return Array.from(document.querySelectorAll('img.ico'), img => img.nextSibling.nodeValue.slice(1));
"""


class SearchInFirefox(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='ordivex-firefox-')
        work = os.fsencode(cls.work.name)
        source = os.path.join(work, 'Backup & Férias'.encode())
        cls.destination = os.path.join(work, b'out')
        os.mkdir(source)
        os.mkdir(cls.destination)
        build_tree(source, test_search.SOURCE_TREE, file_bytes=b'x')
        list_tree([CLI, '--quiet', '--search', '--shelf', '--depth', str(test_search.DEPTH), source,
                   cls.destination, 'Catálogo #1'.encode()])
        cls.top = os.path.join(cls.destination, 'Catálogo #1'.encode())
        cls.entries = test_search.listed_entries(source, cls.top)
        cls.browser = Firefox()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.work.cleanup()

    def open_loaded(self, page):
        self.browser.get(Path(os.fsdecode(page)).as_uri())
        deadline = time.time() + 30
        while time.time() < deadline:
            state = self.browser.execute_script('return document.documentElement.dataset.carregado')
            if state:
                return state
            time.sleep(0.05)
        return None

    def check_queries(self, page, listing):
        self.assertEqual(self.open_loaded(page), 'sim')
        queries = [query for query, _ in test_search.QUERIES]
        asked = self.browser.execute_async_script(ASK_ALL, queries)
        self.assertFalse(asked['called'])
        links = set()
        for (query, names), results in zip(test_search.QUERIES, asked['answers']):
            with self.subTest(page=page, query=query):
                self.assertEqual({r['name'] for r in results}, names)
                self.assertEqual(len(results), sum(len(self.entries[n]) for n in names))
                for result in results:
                    places = [(folder, link) for folder, link, _, _ in self.entries[result['name']]]
                    self.assertIn((result['folder'], url_path(result['href'])), places)
                    self.assertEqual(result['listing'], listing)
                    links.add((result['href'], result['name']))
        return links

    def test_the_search_page_finds_and_links_as_in_chromium(self):
        links = self.check_queries(os.path.join(self.top, b'busca.html'), None)
        # Each link opens a page that lists the entry, or its own page.
        for href, name in sorted(links):
            with self.subTest(link=href):
                self.browser.get(href)
                own = {own for _, own, lister, _ in self.entries[name] if own != lister}
                if url_path(href) not in own:
                    self.assertIn(name, self.browser.execute_script(LISTED_NAMES))
                else:
                    self.assertTrue(os.path.isfile(url_path(href)))

    def test_the_shelf_finds_the_same(self):
        self.check_queries(os.path.join(self.destination, b'Estante.html'), 'Catálogo #1')


def main():
    global CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', required=True, help='the ordivex-cli to test')
    options, rest = parser.parse_known_args()
    CLI = os.path.abspath(options.cli)
    if not (os.environ.get('ORDIVEX_FIREFOX') or shutil.which('firefox-esr')):
        print('skipped: firefox-esr is not installed (tools/setup installs it)')
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
