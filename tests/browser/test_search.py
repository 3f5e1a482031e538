#!/usr/bin/python3
"""Opens the search page of a listing written by ordivex-cli --search in
headless Chromium and types queries into it the way a reader does: each finds
the entries expected (ignoring case and accents), shows each with its folder,
links to the page that lists it, and no name turns into markup or script.

    /usr/bin/python3 test_search.py --cli PATH/TO/ordivex-cli [--jobs N] [unittest options]
"""

import argparse
import os
import sys
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.dont_write_bytecode = True  # the helper lies in the source tree: leave no cache beside it
from headless_chromium import Browser  # noqa: E402
from search_pages import open_loaded, type_query  # noqa: E402
from source_trees import build_tree, list_tree, shown, url_path  # noqa: E402

DEPTH = 1
CLI = None
JOBS = 1
MANY = 350  # more files than the page shows at once

# A dict is a folder, None a file. Below DEPTH, "deep" is listed on its
# parent's page but has none of its own, and its file is on no page at all.
SOURCE_TREE = {
    'Férias': {'Praia.JPG': None, 'São João': {'fogueira.png': None}},
    'FERIAS 2005.txt': None,
    'ferias.doc': None,
    '<script>alert(1)': {'<img src=x onerror=alert(2)>.txt': None},
    'Tom & Jerry "1" \'n\'.txt': None,
    'back\\slash.txt': None,
    b'caf\xe9.txt': None,
    '100% #1?': {'deep': {'fundo.txt': None}},
    'x\u2028y.txt': None,
    '--><!--<script>': None,
    'muitos': {'n%04d.txt' % k: None for k in range(MANY)},
}

# Typed query -> the names found, as shown (U+FFFD for a byte that is not UTF-8).
QUERIES = [
    ('ferias', {'Férias', 'FERIAS 2005.txt', 'ferias.doc'}),
    ('FÉRIAS', {'Férias', 'FERIAS 2005.txt', 'ferias.doc'}),
    ('sao jo', {'São João'}),
    ('praia.j', {'Praia.JPG'}),
    ('<script>', {'<script>alert(1)', '--><!--<script>'}),
    ('onerror=alert(2)', {'<img src=x onerror=alert(2)>.txt'}),
    ('& jerry "1" \'n', {'Tom & Jerry "1" \'n\'.txt'}),
    ('back\\s', {'back\\slash.txt'}),
    ('caf\ufffd', {'caf\ufffd.txt'}),
    ('x\u2028y', {'x\u2028y.txt'}),
    ('100% #1?', {'100% #1?'}),
    ('deep', {'deep'}),
    ('fundo', set()),  # on no page: not in the search either
    ('..', set()),
]


def listed_entries(source, page_folder):
    """Every entry a page lists, by its name as shown: (folder as the pages
    show it, the page it must link to, the page that lists it, is a folder)."""
    entries = {}

    def walk(folder, out, level):
        page = os.path.join(out, b'Lista.html')
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            own = None
            if os.path.isdir(path) and level < DEPTH:
                own = os.path.join(out, b'sub', name, b'Lista.html')
                walk(path, os.path.join(out, b'sub', name), level + 1)
            entries.setdefault(shown(name), []).append(
                (shown(folder), own or page, page, os.path.isdir(path)))

    walk(source, page_folder, 0)
    return entries


READ_RESULTS = """
const items = Array.from(document.querySelectorAll('#resultados > li'));
return {
    state: document.getElementById('estado').textContent,
    results: items.map(li => {
        const a = li.querySelector('a');
        return {
            children: Array.from(li.children).map(e => e.tagName),
            name: a.textContent,
            href: a.href,
            folder: li.querySelector('.pasta').textContent,
            icon: li.querySelector('img').src,
        };
    }),
    scripts: document.scripts.length,
    calls: window.__ordivexCalls,
    marker: window.__ordivexMarker,
};
"""


class SearchPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='ordivex-search-')
        work = os.fsencode(cls.work.name)
        source = os.path.join(work, 'Backup & Férias'.encode())
        destination = os.path.join(work, b'out')
        os.mkdir(source)
        os.mkdir(destination)
        build_tree(source, SOURCE_TREE, file_bytes=b'x')
        list_tree([CLI, '--quiet', '--search', '--depth', str(DEPTH),
                   '--jobs', str(JOBS), source,
                   destination, 'Catálogo #1'.encode()])
        cls.top = os.path.join(destination, 'Catálogo #1'.encode())
        cls.entries = listed_entries(source, cls.top)
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.search_url = Path(os.fsdecode(os.path.join(cls.top, b'busca.html'))).as_uri()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.work.cleanup()

    def open_search(self):
        self.assertEqual(open_loaded(self.driver, self.search_url), 'sim')

    def type_query(self, text):
        return type_query(self.driver, text, READ_RESULTS)

    def test_the_top_page_links_to_the_search_page(self):
        self.driver.get(Path(os.fsdecode(os.path.join(self.top, b'Lista.html'))).as_uri())
        link = self.driver.find_element(By.CSS_SELECTOR, 'h2 + p > a')
        self.assertEqual(link.text, 'Buscar na listagem')
        self.assertEqual(link.get_attribute('href'), self.search_url)

    def test_typed_queries_find_the_expected_entries_with_their_folder_and_page(self):
        self.open_search()
        self.assertEqual(self.driver.title, 'Buscar na listagem')
        for query, names in QUERIES:
            with self.subTest(query=query):
                view = self.type_query(query)
                self.assertEqual({r['name'] for r in view['results']}, names)
                self.assertEqual(len(view['results']), sum(len(self.entries[n]) for n in names))
                for result in view['results']:
                    self.assertEqual(result['children'], ['IMG', 'A', 'SPAN'])
                    icon = url_path(result['icon'])
                    places = [(folder, link, b'ImgDir.bmp' if is_folder else b'ImgArq.bmp')
                              for folder, link, _, is_folder in self.entries[result['name']]]
                    self.assertIn((result['folder'], url_path(result['href']),
                                   os.path.basename(icon)), places)
                    self.assertEqual(os.path.dirname(icon), os.path.join(self.top, b'res'))
                self.assertEqual(view['calls'], [])
                self.assertEqual(view['marker'], 'untouched')

    def test_many_matches_show_a_few_hundred_and_the_total(self):
        self.open_search()
        view = self.type_query('N0')
        self.assertEqual(len(view['results']), 300)
        self.assertEqual(view['state'], 'Mostrando 300 de 350 itens encontrados.')
        # The first 300 in the pages' order, whichever order the folder was read in.
        self.assertEqual([r['name'] for r in view['results']], ['n%04d.txt' % k for k in range(300)])
        self.assertEqual(self.type_query('n0349')['state'], '1 item encontrado.')
        self.assertEqual(self.type_query('zzz')['state'], 'Nenhum item encontrado.')

    def test_each_result_link_opens_the_page_that_lists_the_entry(self):
        self.open_search()
        targets = set()
        for query, _ in QUERIES:
            for result in self.type_query(query)['results']:
                targets.add((result['href'], result['name']))
        # The top page and the pages of Férias, <script>alert(1) and 100% #1?.
        self.assertEqual(len({href for href, _ in targets}), 4)
        for href, name in sorted(targets):
            with self.subTest(name=name):
                self.open_search()
                self.type_query(name)
                link = [a for a in self.driver.find_elements(By.CSS_SELECTOR, '#resultados a')
                        if a.get_attribute('href') == href]
                self.assertTrue(link, href)
                link[0].click()
                WebDriverWait(self.driver, 10).until(
                    lambda d: d.current_url != self.search_url and
                    d.execute_script('return document.readyState') == 'complete')
                page = url_path(self.driver.current_url)
                self.assertTrue(os.path.isfile(page), page)
                shown_names = self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('img.ico'))"
                    ".map(img => img.nextSibling.nodeValue.slice(1))")
                heading = self.driver.execute_script(
                    "return document.querySelector('h2').textContent")
                own_pages = {own: folder for folder, own, lister, _ in self.entries[name]
                             if own != lister}
                if page in own_pages:
                    self.assertEqual(heading, 'Listando ' + own_pages[page] + '/' + name)
                else:
                    self.assertIn(name, shown_names)
                self.assertEqual(self.driver.execute_script('return window.__ordivexCalls'), [])


# At depth 2, so folder order and the order of their paths as text differ:
# "a/c" comes before "a b" component by component ("a" < "a b"), after it as
# text (" " < "/"). U+FB01 comes before U+1F600 in byte order, after it in
# UTF-16. And a name that turns the writing direction.
SORT_TREE = {
    'a b': {'ord 1.txt': None},
    'a': {'c': {'ord 2.txt': None}, 'ord 3.txt': None, 'ord-dir': {}},
    'Z': {'ord 4.txt': None},
    'ord 5.txt': None,
    '\u202eabc ord.txt': None,
    '\U0001F600 ord': {},
    '\uFB01 ord': {},
}


class SortedResults(unittest.TestCase):
    """Results in the pages' order once the data is whole, and names kept
    apart from what is shown after them."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='ordivex-sorted-')
        work = os.fsencode(cls.work.name)
        cls.source = os.path.join(work, b'src')
        destination = os.path.join(work, b'out')
        os.mkdir(cls.source)
        os.mkdir(destination)
        build_tree(cls.source, SORT_TREE, file_bytes=b'x')
        list_tree([CLI, '--quiet', '--search', '--details', '--depth', '2',
                   '--jobs', str(JOBS), cls.source, destination, b'L'])
        cls.top = os.path.join(destination, b'L')
        cls.browser = Browser()
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.work.cleanup()

    def test_results_come_by_folder_then_as_the_page_lists_them(self):
        url = Path(os.fsdecode(os.path.join(self.top, b'busca.html'))).as_uri()
        self.assertEqual(open_loaded(self.driver, url), 'sim')
        view = type_query(self.driver, 'ord', READ_RESULTS)
        root = shown(self.source)
        expected = []
        for folder, content in [('', SORT_TREE), ('/a b', SORT_TREE['a b']), ('/a', SORT_TREE['a']),
                                ('/a/c', SORT_TREE['a']['c']), ('/Z', SORT_TREE['Z'])]:
            for name, sub in content.items():
                if 'ord' in name:
                    expected.append((root + folder, sub is None, name))
        expected.sort(key=lambda e: (e[0].split('/'), e[1], e[2]))
        self.assertEqual([(r['folder'], r['name']) for r in view['results']],
                         [(folder, name) for folder, _, name in expected])
        self.assertNotIn('ordem', view['state'])  # loaded whole: nothing more to come
        # The folder shown after a name that turns the direction stays after it.
        placed = self.driver.execute_script("""
            const li = Array.from(document.querySelectorAll('#resultados > li'))
                .find(li => li.querySelector('a').textContent.startsWith('\u202e'));
            return [li.querySelector('a').getBoundingClientRect().right,
                    li.querySelector('.pasta').getBoundingClientRect().left];""")
        self.assertLessEqual(placed[0], placed[1])

    def test_a_name_that_turns_the_direction_leaves_its_size_and_date_after_it(self):
        self.driver.get(Path(os.fsdecode(os.path.join(self.top, b'Lista.html'))).as_uri())
        placed = self.driver.execute_script("""
            const name = Array.from(document.querySelectorAll('bdi'))
                .find(b => b.textContent.startsWith('\u202e'));
            return [name.getBoundingClientRect().right,
                    name.nextElementSibling.getBoundingClientRect().left,
                    name.nextElementSibling.className];""")
        self.assertEqual(placed[2], 'det')
        self.assertLessEqual(placed[0], placed[1])


def main():
    global CLI, JOBS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', required=True, help='the ordivex-cli to test')
    parser.add_argument('--jobs', type=int, default=1, help='threads ordivex-cli writes with')
    options, rest = parser.parse_known_args()
    CLI = os.path.abspath(options.cli)
    JOBS = options.jobs
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
