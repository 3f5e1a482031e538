#!/usr/bin/python3
"""Lists a tree of awkward names onto a real FAT or exFAT volume, a disk image
made and mounted by the test on a loop device, and checks in headless Chromium
that every folder got a page of its own: every link reaches the page of the
folder it names, ".." climbs back, and a refresh finds the same page folders.

    /usr/bin/python3 test_volumes.py --cli PATH/TO/ordivex-cli --fs fat|exfat|wine

FAT is mounted through fusefat (this kernel mounts no FAT itself), exFAT by
the kernel where it has exfat, otherwise through exfat-fuse. It needs root for
the loop device and the mount; without root or the tools it exits 77 (skipped)
and says why. With "wine" the program is the Windows build, run under Wine
(with the environment's WINEPREFIX) onto a plain folder reached as drive Z:,
which Windows' rules and Wine's folding of case govern, on the names of the
table that Windows can read.
"""

import argparse
import collections
import contextlib
import json
import os
import shutil
import subprocess
import sys
import re
import tempfile
import time
import unittest
import urllib.parse
from pathlib import Path

sys.dont_write_bytecode = True  # the helper lies in the source tree: leave no cache beside it
from headless_chromium import Browser  # noqa: E402
from source_trees import build_tree, shown, url_path, windows_legal, windows_path  # noqa: E402

SKIPPED = 77
DEPTH = 2
LONG_ACCENTED = 'é' * 127  # 254 bytes: held by FAT's 255 characters, not once escaped

# One table of names, each a sub-folder of the source holding one of its own
# and a file: names differing only by case (in ASCII and beyond it), bytes and
# characters FAT refuses, trailing dots and spaces, device names, and long
# names of two-byte characters.
NAMES = [
    'Fotos', 'fotos', 'FOTOS',
    'Férias', 'FÉRIAS', 'férias',
    'a:b', 'what?', 'star*', 'pipe|', 'quote"', 'lt<gt>', 'back\\slash', 'ctrl\x01',
    b'bad\xff\xfename',
    'trailing.', 'trailing', 'trailing ', 'CON', 'aux.txt',
    '100%', 'a%3Ab',
    LONG_ACCENTED, LONG_ACCENTED.upper(), LONG_ACCENTED[:-1] + 'a',
]
SOURCE_TREE = {name: {'Sub': {}, 'sub': {'x:y': {}}, 'file.txt': None} for name in NAMES}
SOURCE_TREE['plain.txt'] = None

LISTING_NAME = 'Catalogo'  # the listing's own name is the user's: one FAT holds

# Names each destination holds as they are, even where another system would not.
KEPT = {
    'fat': [b'FOTOS', b'CON', b'aux.txt', b'trailing.', b'trailing '],
    'exfat': [b'FOTOS', 'FÉRIAS'.encode(), b'CON', b'trailing.'],
    'wine': [b'FOTOS', 'FÉRIAS'.encode(), b'trailing'],
}

CLI = None
FS = None


def shown_path(path):
    return windows_path(path) if FS == 'wine' else shown(path)


def run(arguments, **kwargs):
    return subprocess.run(arguments, check=True, capture_output=True, timeout=120, **kwargs)


def why_skipped(fs):
    if fs == 'wine':
        return None if shutil.which('wine') else 'missing wine'
    if os.geteuid() != 0:
        return 'needs root to set up a loop device and mount it'
    needed = ['losetup', 'mkfs.vfat', 'fusefat', 'fusermount'] if fs == 'fat' else ['losetup', 'mkfs.exfat']
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if fs == 'exfat' and not kernel_has('exfat') and shutil.which('mount.exfat-fuse') is None:
        missing.append('mount.exfat-fuse')
    if missing:
        return 'missing ' + ', '.join(missing)
    if not os.path.exists('/dev/fuse') and (fs == 'fat' or not kernel_has('exfat')):
        return 'no /dev/fuse'
    return None


def kernel_has(fs):
    with open('/proc/filesystems') as known:
        return any(line.split()[-1] == fs for line in known if line.strip())


@contextlib.contextmanager
def mounted_volume(fs, work):
    """A fresh volume of type `fs` from an image on a loop device, mounted
    below `work`; unmounted and detached afterwards."""
    image = os.path.join(work, 'volume.img')
    mount_point = os.path.join(work, 'volume')
    os.mkdir(mount_point)
    if fs == 'wine':
        yield mount_point
        return
    with open(image, 'wb') as f:
        f.truncate(64 * 1024 * 1024)
    loop = run(['losetup', '--find', '--show', image]).stdout.decode().strip()
    mounted = False
    try:
        if fs == 'fat':
            run(['mkfs.vfat', '-F', '32', loop])
            run(['fusefat', '-o', 'rw+', loop, mount_point])
        else:
            run(['mkfs.exfat', loop])
            if kernel_has('exfat'):
                run(['mount', '-t', 'exfat', loop, mount_point])
            else:
                run(['mount.exfat-fuse', loop, mount_point])
        mounted = True
        yield mount_point
    finally:
        if mounted:
            unmount = ['fusermount', '-u', mount_point] if fs == 'fat' else ['umount', mount_point]
            for attempt in range(50):  # a FUSE daemon may still hold it for a moment
                if subprocess.run(unmount, capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
        subprocess.run(['losetup', '--detach', loop], capture_output=True)


def source_folders(source, level=0):
    """Every folder of the source that gets a page, as bytes, top first."""
    yield source
    if level < DEPTH:
        for name in sorted(os.listdir(source)):
            path = os.path.join(source, name)
            if os.path.isdir(path):
                yield from source_folders(path, level + 1)


def page_order(folder):
    """The entries of a source folder in page order: (is folder, name)."""
    entries = [(True, b'..')]
    for name in os.listdir(folder):
        entries.append((os.path.isdir(os.path.join(folder, name)), name))
    return sorted(entries, key=lambda e: (b'A' if e[0] else b'B') + e[1])


def folders_below(root):
    found = set()
    for folder, subs, _ in os.walk(root):
        for name in subs:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class ListingOnVolume(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='ordivex-volume-')
        cls.stack = contextlib.ExitStack()
        try:
            work = os.fsencode(cls.work.name)
            cls.source = os.path.join(work, b'Backup')
            os.mkdir(cls.source)
            build_tree(cls.source, windows_legal(SOURCE_TREE, dot_and_space_ends=True) if FS == 'wine' else SOURCE_TREE)
            cls.volume = os.fsencode(cls.stack.enter_context(mounted_volume(FS, cls.work.name)))
            cls.first = cls.generate(jobs=1)
            cls.page_folder = os.path.join(cls.volume, os.fsencode(LISTING_NAME))
            cls.folders_first = folders_below(cls.page_folder)
            cls.bytes_first = cls.page_bytes()
            cls.browser = cls.stack.enter_context(contextlib.closing(Browser()))
            cls.seen = cls.crawl()
            cls.second = cls.generate(jobs=8)
            cls.folders_second = folders_below(cls.page_folder)
            cls.bytes_second = cls.page_bytes()
        except BaseException:
            cls.stack.close()
            cls.work.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()
        cls.work.cleanup()

    @classmethod
    def generate(cls, jobs):
        arguments = [CLI, '--quiet', '--search', '--jobs', str(jobs), '--depth', str(DEPTH)]
        if FS == 'wine':
            arguments = ['wine'] + arguments + [windows_path(cls.source), windows_path(cls.volume), LISTING_NAME]
        else:
            arguments += [cls.source, cls.volume, os.fsencode(LISTING_NAME)]
        done = subprocess.run(arguments, capture_output=True, timeout=120)
        if done.returncode != 0:
            raise AssertionError('ordivex-cli failed (%d): %s'
                                 % (done.returncode, done.stderr.decode(errors='replace')))
        return done

    @classmethod
    def page_bytes(cls):
        pages = {}
        for folder, _, files in os.walk(cls.page_folder):
            for name in files:
                path = os.path.join(folder, name)
                pages[path] = Path(os.fsdecode(path)).read_bytes()
        return pages

    @classmethod
    def crawl(cls):
        """Follows every link from the top page, knowing which source folder
        each link names. Returns, per page file reached, the source folders
        whose links led there and what the browser showed."""
        top = os.path.join(cls.page_folder, b'Lista.html')
        seen = {}
        queue = [(top, Path(os.fsdecode(top)).as_uri(), cls.source, None)]
        while queue:
            page, url, folder, parent = queue.pop(0)
            if page in seen:
                seen[page]['folders'].add(folder)
                continue
            view = cls.browser.open(url)
            seen[page] = {'folders': {folder}, 'view': view, 'parent': parent, 'source': folder}
            for entry, (is_folder, name) in zip(view['entries'], page_order(folder)):
                if is_folder and name != b'..' and entry['href'] is not None:
                    queue.append((url_path(entry['href']), entry['href'], os.path.join(folder, name), page))
        return seen

    def test_the_listing_succeeds_quietly_on_stdout(self):
        top = os.path.join(self.page_folder, b'Lista.html')
        self.assertEqual(self.first.stdout.decode().strip(), shown_path(top))

    def test_every_folder_gets_its_own_page(self):
        for page, seen in self.seen.items():
            self.assertEqual(len(seen['folders']), 1, 'two folders share %r' % page)
        self.assertEqual(sorted(seen['source'] for seen in self.seen.values()),
                         sorted(source_folders(self.source)))

    def test_each_page_shows_its_folder_and_its_names(self):
        for page, seen in self.seen.items():
            with self.subTest(folder=shown(seen['source'])):
                view = seen['view']
                self.assertEqual(view['heading'], 'Listando ' + shown_path(seen['source']))
                self.assertEqual([e['text'] for e in view['entries']],
                                 [' ' + shown(name) for _, name in page_order(seen['source'])])
                self.assertEqual(view['calls'], [])

    def test_parent_links_climb_back(self):
        for page, seen in self.seen.items():
            if seen['parent'] is None:
                continue
            with self.subTest(folder=shown(seen['source'])):
                parents = [e for e in seen['view']['entries'] if e['text'] == ' ..']
                self.assertEqual(url_path(parents[0]['href']), seen['parent'])

    def test_every_page_on_the_volume_is_reached(self):
        pages = {path for path in self.bytes_first if path.endswith(b'/Lista.html')}
        self.assertEqual(pages, set(self.seen))

    def test_each_renamed_page_folder_is_reported_once(self):
        # Under Wine, Wine's own notes (a volume label it cannot read) are not the program's.
        lines = [line for line in self.first.stderr.decode('utf-8', errors='replace').splitlines()
                 if not line.startswith('wine: ')]
        renamed = []
        for page, seen in self.seen.items():
            page_folder = os.path.basename(os.path.dirname(page))
            if seen['parent'] is not None and page_folder != os.path.basename(seen['source']):
                renamed.append(page_folder.decode())
        self.assertGreater(len(renamed), len(NAMES) // 3)
        self.assertEqual(len(lines), len(renamed), '\n'.join(lines))
        reported = collections.Counter()
        for line in lines:
            self.assertRegex(line, '^ordivex-cli: page folder of .* written as .*: the destination ')
            reported[line.split(' written as ')[-1].split(': the destination ')[0]] += 1
        self.assertEqual(reported, collections.Counter(renamed))

    def test_names_the_volume_holds_keep_their_page_folders(self):
        sub = os.path.join(self.page_folder, b'sub')
        for name in KEPT[FS]:
            with self.subTest(name=shown(name)):
                self.assertTrue(os.path.isdir(os.path.join(sub, name)))
        if FS == 'wine':
            for name in [b'CON', b'aux.txt', b'trailing.', b'trailing ']:
                self.assertFalse(os.path.exists(os.path.join(sub, name)), shown(name))

    def test_a_refresh_finds_the_same_page_folders_and_changes_nothing(self):
        self.assertEqual(self.folders_second, self.folders_first)
        self.assertEqual(self.bytes_second, self.bytes_first)
        self.assertEqual(sorted(self.second.stderr.splitlines()), sorted(self.first.stderr.splitlines()))

    def test_the_search_data_leads_to_each_folders_page(self):
        data = b''.join(Path(os.fsdecode(path)).read_bytes() for path in sorted(self.bytes_first)
                        if b'/busca/' in path).decode()
        string = r'("(?:[^"\\]|\\.)*")'
        folders = re.findall(r'^ordivexBusca\.pasta\((\d+),' + string + ',' + string + r'\);$', data, re.MULTILINE)
        self.assertEqual(len(folders), len(self.seen))
        by_page = {page: shown_path(seen['source']) for page, seen in self.seen.items()}
        levels = {}
        for number, path, url in folders:
            path, url = json.loads(path), json.loads(url)
            levels[number] = url.count('sub/')
            with self.subTest(folder=path):
                page = os.path.join(self.page_folder, urllib.parse.unquote_to_bytes(url))
                self.assertEqual(by_page.get(page), path)
        # Above the depth, every sub-folder the search finds leads to its own page.
        for number, children in re.findall(r'^ordivexBusca\.itens\((\d+),.*\],\[([-\d,]*)\]\);$', data, re.MULTILINE):
            if levels[number] < DEPTH:
                self.assertNotIn(-1, json.loads('[' + children + ']')[1::2])


def main():
    global CLI, FS
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('--fs', choices=['fat', 'exfat', 'wine'], required=True)
    options, rest = parser.parse_known_args()
    CLI, FS = options.cli, options.fs
    skip = why_skipped(FS)
    if skip:
        print('skipped: ' + skip)
        return SKIPPED
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
