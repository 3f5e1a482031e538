#!/usr/bin/python3
"""Opens page trees written by ordivex-cli in headless Chromium and checks them
the way a reader meets them: every link reaches its page, ".." climbs back, the
style sheet and both icons load, every name reads as it is on disk, and no name
turns into markup or script.

    /usr/bin/python3 test_pages.py --cli PATH/TO/ordivex-cli [unittest options]

With --wine the program is the Windows build, run under Wine (as `wine`, with
the environment's WINEPREFIX) with the paths as it reaches them there (drive
Z:), on the names of the tree that Windows allows.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

sys.dont_write_bytecode = True  # the helper lies in the source tree: leave no cache beside it
from headless_chromium import Browser  # noqa: E402
from source_trees import build_tree, shown, url_path, windows_legal, windows_path  # noqa: E402

DEPTH = 2

# The source tree: a dict is a folder, None a file. The names are the awkward
# ones of real backups (HTML specials, URL specials, spaces, a backslash,
# UTF-8, bytes that are not UTF-8) and names that try to be markup or script.
# Every alert() call is numbered so a hit shows which name caused it.
SOURCE_TREE = {
    'Tom & Jerry <"1"> \'n\'': {
        'C#': {
            '100%': {'deep.txt': None},  # below the depth: listed, no page
            'notes & more.txt': None,
        },
        'ask?.txt': None,
    },
    'C#': {'what?': {}, 'read me.txt': None},
    '100%': {'50% off.txt': None},
    '%41': {'%2F.txt': None},  # a link decoded twice would lead to "A"
    'what?': {'#1': {}},
    'x?y=1&z=2#top': {},
    'with space': {'also spaced': {'file one.txt': None}},
    'back\\slash': {'a\\b.txt': None},
    'Férias': {'日本': {'😀 smile': {'photo.jpg': None}}, 'praia.jpg': None},
    '日本': {'東京.txt': None},
    '😀': {},
    # Legacy Latin-1 bytes beside UTF-8: on a page holding raw bytes of both,
    # a browser guesses a legacy code page and garbles every name on it.
    b'caf\xe9': {b'na\xefve.txt': None, 'Férias 2005.txt': None},
    '<img src=x onerror=alert(1)>': {'<img src=x onerror=alert(2)>.txt': None},
    '<script>alert(3)': {'<script>alert(4)': {}, '<script>alert(5).txt': None},
    "' onmouseover='alert(6)": {"' onmouseover='alert(7)": {}},
    '" onmouseover="alert(8)': {},
    'empty': {},
    'a&b.txt': None,
    '#hash.txt': None,
    '50%25.txt': None,
    'Férias.txt': None,
    '日本.txt': None,
    '😀.txt': None,
    '<img src=x onerror=alert(9)>': None,
    '<script>alert(10)': None,
    "' onmouseover='alert(11)": None,
    'plain.txt': None,
}

# Where the tree lies and what the listing is called hold specials too: the
# pages' own links are relative and must not depend on either.
SOURCE_FOLDER = 'Backup & Férias #1'
LISTING_NAME = 'Catálogo 100% #2'

# The elements a page is made of, each with the attributes it may carry; the
# browser adds html, head and body around them.
PAGE_ELEMENTS = {
    'HTML': set(), 'HEAD': set(), 'BODY': set(),
    'LINK': {'rel', 'href', 'type'},
    'H2': set(),
    'A': {'href'},
    'IMG': {'border', 'class', 'src'},
    'BR': set(),
    'HR': {'size'},
    'DIV': {'id'},
    # With --details: the entries' blocks, the icons the style sheet draws,
    # the isolated names and their sizes and dates.
    'I': {'class'},
    'BDI': set(),
    'SPAN': {'class'},
}


def file_names(tree):
    for name, content in tree.items():
        if content is None:
            yield shown(os.fsencode(name))
        else:
            yield from file_names(content)


def expected_pages(source, page_folder, list_files):
    """Every page the listing must hold, keyed by its file's path (bytes):
    its heading, its parent page, a label for messages and its entries in
    page order, each a (kind mark, name, page its link must reach or None)."""
    pages = {}

    def walk(folder, out, level, parent_page, label):
        page = os.path.join(out, b'Lista.html')
        entries = []
        for name in [b'..'] + os.listdir(folder):
            is_folder = os.path.isdir(os.path.join(folder, name))
            if not is_folder and not list_files:
                continue
            target = None
            if name == b'..':
                target = parent_page if level > 0 else page
            elif is_folder and level < DEPTH:
                target = os.path.join(out, b'sub', name, b'Lista.html')
            entries.append((b'A' if is_folder else b'B', name, target))
        entries.sort(key=lambda e: e[0] + e[1])
        pages[page] = {
            'heading': 'Listando ' + (windows_path(folder) if WINE else shown(folder)),
            'parent': parent_page,
            'label': label,
            'entries': entries,
        }
        if level < DEPTH:
            for kind, name, target in entries:
                if kind == b'A' and name != b'..':
                    walk(os.path.join(folder, name), os.path.join(out, b'sub', name), level + 1, page,
                         shown(name) if level == 0 else label + '/' + shown(name))

    walk(source, page_folder, 0, None, '(top)')
    return pages


def source_tree():
    return windows_legal(SOURCE_TREE) if WINE else SOURCE_TREE


CLI = None
JOBS = 1
WINE = False
WORK = None
BROWSER = None


def setUpModule():
    global WORK, BROWSER
    WORK = tempfile.TemporaryDirectory(prefix='ordivex-browser-')
    source = os.path.join(os.fsencode(WORK.name), os.fsencode(SOURCE_FOLDER))
    os.mkdir(source)
    build_tree(source, source_tree())
    BROWSER = Browser()


def tearDownModule():
    if BROWSER:
        BROWSER.close()
    if WORK:
        WORK.cleanup()


def list_tree(options, source, destination):
    """Runs ordivex-cli on `source` into `destination` at the tests' depth and
    jobs, with `options` besides; a failure fails the test class."""
    arguments = [CLI, '--quiet', '--depth', str(DEPTH), '--jobs', str(JOBS)] + options
    if WINE:
        arguments = ['wine'] + arguments + [windows_path(source), windows_path(destination), LISTING_NAME]
    else:
        arguments += [source, destination, os.fsencode(LISTING_NAME)]
    run = subprocess.run(arguments, capture_output=True, timeout=60)
    if run.returncode != 0:
        raise AssertionError('ordivex-cli failed (%d): %s'
                             % (run.returncode, run.stderr.decode(errors='replace')))


class GeneratedTree:
    """The checks on one generated tree; the subclasses choose the options."""

    LIST_FILES = True
    DETAILS = False

    @classmethod
    def setUpClass(cls):
        work = os.fsencode(WORK.name)
        source = os.path.join(work, os.fsencode(SOURCE_FOLDER))
        options = ([] if cls.LIST_FILES else ['--no-files']) + (['--details'] if cls.DETAILS else [])
        destination = os.path.join(work, b'out' + os.fsencode(''.join(options)))
        os.mkdir(destination)
        list_tree(options, source, destination)
        page_folder = os.path.join(destination, os.fsencode(LISTING_NAME))
        cls.top = os.path.join(page_folder, b'Lista.html')
        cls.expected = expected_pages(source, page_folder, cls.LIST_FILES)
        cls.urls = {}
        cls.seen = cls.crawl()

    @classmethod
    def crawl(cls):
        """Follows every link from the top page, breadth first. Returns what
        each page showed, keyed by its file's path."""
        seen = {}
        queue = [(cls.top, Path(os.fsdecode(cls.top)).as_uri())]
        while queue:
            page, url = queue.pop(0)
            if page in seen:
                continue
            cls.urls[page] = url
            seen[page] = BROWSER.open(url)
            for entry in seen[page]['entries']:
                if entry['href'] is not None:
                    queue.append((url_path(entry['href']), entry['href']))
        return seen

    def for_each_page(self, check):
        """Runs check(page, view, expected) on every listing page reached, each
        in its own subTest named by its folder. Pages that should not exist
        are left to the test of the crawl."""
        for page, view in self.seen.items():
            if page in self.expected:
                with self.subTest(page=self.expected[page]['label']):
                    check(page, view, self.expected[page])

    def test_every_page_of_the_tree_is_reached_and_loads(self):
        self.assertEqual(sorted(map(os.fsdecode, self.seen)),
                         sorted(map(os.fsdecode, self.expected)))

        def check(page, view, expected):
            self.assertTrue(view['url'].startswith('file://'), view['url'])
            self.assertEqual(url_path(view['url']), page)
            self.assertIsNotNone(view['heading'], 'no heading: not a listing page')
        self.for_each_page(check)

    def test_heading_shows_the_path_as_on_disk(self):
        self.for_each_page(lambda page, view, expected:
                           self.assertEqual(view['heading'], expected['heading']))

    def test_names_read_as_on_disk(self):
        def check(page, view, expected):
            names = [' ' + shown(name) for _, name, _ in expected['entries']]
            self.assertEqual([entry['text'] for entry in view['entries']], names)
            for entry, (_, name, target) in zip(view['entries'], expected['entries']):
                if target is not None:
                    self.assertEqual(entry['shown'].strip(), shown(name))
                # With details every name but ".." is kept apart from its size and date.
                self.assertEqual(entry['isolated'], self.DETAILS and name != b'..', shown(name))
                self.assertEqual(entry['details'] is not None, self.DETAILS and name != b'..', shown(name))
        self.for_each_page(check)

    def test_folder_links_reach_their_pages_and_files_are_not_links(self):
        def check(page, view, expected):
            self.assertEqual(len(view['entries']), len(expected['entries']))
            for entry, (_, name, target) in zip(view['entries'], expected['entries']):
                if target is None:
                    self.assertIsNone(entry['href'], shown(name))
                else:
                    self.assertIsNotNone(entry['href'], shown(name))
                    self.assertEqual(url_path(entry['href']), target, shown(name))
                    self.assertTrue(os.path.isfile(target), shown(name))
        self.for_each_page(check)

    def test_top_parent_link_points_at_the_page_itself(self):
        view = self.seen[self.top]
        parents = [e for e in view['entries'] if e['text'] == ' ..']
        self.assertEqual(len(parents), 1)
        self.assertEqual(parents[0]['hrefAttribute'], '#')
        self.assertEqual(parents[0]['href'], self.urls[self.top] + '#')

    def test_parent_link_climbs_back_to_the_parent_page(self):
        driver = BROWSER.driver

        def check(page, view, expected):
            if expected['parent'] is None:
                return
            driver.get(self.urls[page])
            icons = driver.find_elements(By.CSS_SELECTOR, 'a > img.ico, a > i.dir')
            text_after = 'return arguments[0].nextSibling.nodeValue'
            climb = [img for img in icons if driver.execute_script(text_after, img) == ' ..']
            self.assertEqual(len(climb), 1)
            heading = driver.find_element(By.TAG_NAME, 'h2')
            climb[0].click()
            wait = WebDriverWait(driver, 10, poll_frequency=0.02)
            wait.until(expected_conditions.staleness_of(heading))
            wait.until(lambda d: d.execute_script('return document.readyState') == 'complete')
            self.assertEqual(url_path(driver.current_url), expected['parent'])
            self.assertEqual(driver.find_element(By.TAG_NAME, 'h2').text,
                             self.expected[expected['parent']]['heading'])
        self.for_each_page(check)

    def test_style_sheet_applies(self):
        self.for_each_page(lambda page, view, expected:
                           self.assertEqual(view['fontSize'], '11px'))

    def test_icons_load_from_the_page_folder(self):
        icons_seen = set()

        def check(page, view, expected):
            res = os.path.join(os.path.dirname(page), b'res')
            for entry, (kind, name, _) in zip(view['entries'], expected['entries']):
                icon = b'ImgDir.bmp' if kind == b'A' else b'ImgArq.bmp'
                icons_seen.add(icon)
                self.assertEqual(entry['tag'], 'I' if self.DETAILS else 'IMG', shown(name))
                self.assertEqual(url_path(entry['src']), os.path.join(res, icon), shown(name))
                self.assertTrue(os.path.isfile(url_path(entry['src'])), shown(name))
                if not self.DETAILS:
                    self.assertTrue(entry['complete'], shown(name))
                self.assertEqual((entry['width'], entry['height']), (16, 16), shown(name))
        self.for_each_page(check)
        both = {b'ImgDir.bmp', b'ImgArq.bmp'}
        self.assertEqual(icons_seen, both if self.LIST_FILES else {b'ImgDir.bmp'})

    def test_no_name_becomes_markup(self):
        def check(page, view, expected):
            tags = [element['tag'] for element in view['elements']]
            self.assertNotIn('SCRIPT', tags)
            for element in view['elements']:
                self.assertIn(element['tag'], PAGE_ELEMENTS)
                self.assertLessEqual(set(element['attributes']), PAGE_ELEMENTS[element['tag']],
                                     element['tag'])
            entries = expected['entries']
            self.assertEqual(tags.count('I' if self.DETAILS else 'IMG'), len(entries))
            self.assertEqual(tags.count('A'), sum(1 for e in entries if e[2] is not None))
            # The footer, and with details a block per entry; a name and its
            # size and date for every entry but "..".
            self.assertEqual(tags.count('DIV'), 1 + (len(entries) if self.DETAILS else 0))
            for tag in ['BDI', 'SPAN']:
                self.assertEqual(tags.count(tag), len(entries) - 1 if self.DETAILS else 0, tag)
            for tag in ['LINK', 'H2', 'HR']:
                self.assertEqual(tags.count(tag), 1, tag)
        self.for_each_page(check)

    def test_no_script_runs_on_load_or_hover(self):
        driver = BROWSER.driver

        def check(page, view, expected):
            self.assertEqual(view['marker'], 'untouched')
            self.assertEqual(view['calls'], [])
            driver.get(self.urls[page])
            hover = ActionChains(driver, duration=0)
            for target in driver.find_elements(By.CSS_SELECTOR, 'a > img, a > i'):
                hover.move_to_element(target)
            hover.perform()
            self.assertEqual(driver.execute_script('return window.__ordivexMarker'), 'untouched')
            self.assertEqual(driver.execute_script('return window.__ordivexCalls'), [])
        self.for_each_page(check)


class TreeWithFiles(GeneratedTree, unittest.TestCase):
    LIST_FILES = True


# A page with details as it was first written: an image per entry, the
# entries lines ended by <br>. Its look is the one a page with details keeps.
BLOCK_LINKED = re.compile(rb"<div><a href='([^']*)'><i class=(dir|arq)></i> ([^\r\n]*)</a></div>")
BLOCK_ENTRY = re.compile(rb"<div><i class=(dir|arq)></i> ([^\r\n]*)</div>")
IMAGE_OF = {b'dir': b'Dir', b'arq': b'Arq'}


def with_image_per_entry(text):
    text = BLOCK_LINKED.sub(
        lambda m: b"        <a href='%s'>\r\n         <img border=0 class=ico src='res\\Img%s.bmp'> %s<br>\r\n"
                  b"        </a>" % (m[1], IMAGE_OF[m[2]], m[3]), text)
    return BLOCK_ENTRY.sub(
        lambda m: b"         <img border=0 class=ico src='res\\Img%s.bmp'> %s<br>" % (IMAGE_OF[m[1]], m[2]), text)


class TreeWithDetails(GeneratedTree, unittest.TestCase):
    LIST_FILES = True
    DETAILS = True

    def test_page_looks_as_with_an_image_per_entry(self):
        """Pixel for pixel, at rest and with the pointer on each link, beside
        the same page drawn with an <img> per entry on lines ended by <br>."""
        driver = BROWSER.driver
        driver.set_window_size(1000, 900)

        def looks(url):
            driver.get(url)
            WebDriverWait(driver, 10).until(lambda d: d.execute_script('return document.readyState') == 'complete')
            shots = [driver.get_screenshot_as_png()]
            for link in driver.find_elements(By.TAG_NAME, 'a'):
                ActionChains(driver, duration=0).move_to_element(link).perform()
                shots.append(driver.get_screenshot_as_png())
            ActionChains(driver, duration=0).move_to_element(driver.find_element(By.TAG_NAME, 'h2')).perform()
            return shots

        # The top page, with links to sub-pages, and a page at the depth, whose folders are not links.
        deepest = max(self.expected, key=lambda page: page.count(b'/sub/'))
        for page in (self.top, deepest):
            with self.subTest(page=self.expected[page]['label']):
                former = os.path.join(os.path.dirname(page), b'former.html')
                with open(page, 'rb') as source, open(former, 'wb') as out:
                    text = source.read()
                    self.assertNotIn(b'<img', text)
                    out.write(with_image_per_entry(text))
                now, before = looks(self.urls[page]), looks(Path(os.fsdecode(former)).as_uri())
                self.assertEqual(len(now), len(before))
                for k, (shot, expected) in enumerate(zip(now, before)):
                    if shot != expected:
                        for name, data in (('now', shot), ('before', expected)):
                            with open(os.path.join(WORK.name, 'look-%s-%d.png' % (name, k)), 'wb') as f:
                                f.write(data)
                    self.assertTrue(shot == expected, 'screenshot %d differs (see %s)' % (k, WORK.name))


def without_bytes_names(tree):
    """The tree without the names that are not UTF-8, which a ZIP made by a
    tool reads back in code page 437, not as the bytes on disk."""
    return {name: None if content is None else without_bytes_names(content)
            for name, content in tree.items() if not isinstance(name, bytes)}


class ArchivedTree(GeneratedTree):
    """The same tree packed into an archive of the source, listed with
    --archives: the archive is a folder whose pages read as the folder's
    would. The expected pages are those of the tree unpacked in the
    archive's place; then the folder is packed and put there instead."""

    ARCHIVE = 'backup.tar'

    @classmethod
    def setUpClass(cls):
        work = os.fsencode(WORK.name)
        source = os.path.join(work, os.fsencode('Arquivos & Férias #3 ' + cls.ARCHIVE))
        destination = source + b'-out'
        os.mkdir(source)
        os.mkdir(destination)
        unpacked = os.path.join(source, os.fsencode(cls.ARCHIVE))
        os.mkdir(unpacked)
        tree = source_tree() if cls.ARCHIVE.endswith('.tar') else without_bytes_names(source_tree())
        build_tree(unpacked, tree)
        page_folder = os.path.join(destination, os.fsencode(LISTING_NAME))
        cls.top = os.path.join(page_folder, b'Lista.html')
        cls.expected = expected_pages(source, page_folder, True)
        packed = os.path.join(work, os.fsencode(cls.ARCHIVE))
        if cls.ARCHIVE.endswith('.tar'):
            subprocess.run(['tar', '-cf', packed, '-C', unpacked, '.'], check=True)
        else:
            subprocess.run(['zip', '-qr', packed, '.'], cwd=unpacked, check=True)
        shutil.rmtree(unpacked)
        os.rename(packed, unpacked)

        list_tree(['--archives'], source, destination)
        cls.urls = {}
        cls.seen = cls.crawl()


class TarArchive(ArchivedTree, unittest.TestCase):
    ARCHIVE = 'backup.tar'


class ZipArchive(ArchivedTree, unittest.TestCase):
    ARCHIVE = 'backup.zip'


class TreeWithoutFiles(GeneratedTree, unittest.TestCase):
    LIST_FILES = False

    def test_files_are_absent(self):
        files = set(file_names(source_tree()))

        def check(page, view, expected):
            for entry in view['entries']:
                self.assertFalse(entry['src'].endswith('/ImgArq.bmp'), entry['text'])
                self.assertNotIn(entry['text'][1:], files)
        self.for_each_page(check)


class ScriptHook(unittest.TestCase):
    """The checks above are only as good as the hook they read: a page that
    does let a name through as markup must leave a trace."""

    def test_hook_records_a_name_that_became_script(self):
        driver = BROWSER.driver
        page = Path(WORK.name) / 'unsafe.html'
        page.write_text("<h2>Listando x</h2><img src=x onerror=alert(1)>"
                        "<a href='' onmouseover='alert(2)'>a</a>")
        driver.get(page.as_uri())
        WebDriverWait(driver, 10).until(
            lambda d: d.execute_script('return window.__ordivexCalls.length') >= 1)
        ActionChains(driver, duration=0).move_to_element(driver.find_element(By.TAG_NAME, 'a')).perform()
        self.assertEqual(driver.execute_script('return window.__ordivexCalls'), ['alert(1)', 'alert(2)'])


def main():
    global CLI, WINE, JOBS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', required=True, help='the ordivex-cli to test')
    parser.add_argument('--wine', action='store_true', help='the program is the Windows build')
    parser.add_argument('--jobs', type=int, default=1, help='threads ordivex-cli writes with')
    options, rest = parser.parse_known_args()
    CLI = os.path.abspath(options.cli)
    WINE = options.wine
    JOBS = options.jobs
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
