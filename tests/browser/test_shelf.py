#!/usr/bin/python3
"""The shelf on real volumes: an ext4 image and a FAT image, each with its
label, on loop devices (FAT through fusefat, as the kernel here may mount no
FAT itself). Each is listed with --search --shelf into one destination under a
hostile name; the shelf, moved elsewhere whole, is opened in headless Chromium,
where a query finds files on both volumes, each with its listing and label and
a link that opens the page listing it. A listing removed is gone at the next
rebuild. Needs root and loop devices; exits 77 (skipped) with a message
otherwise.

    /usr/bin/python3 test_shelf.py --cli PATH/TO/ordivex-cli [unittest options]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.dont_write_bytecode = True  # the helper lies in the source tree: leave no cache beside it
from headless_chromium import Browser  # noqa: E402
from search_pages import open_loaded, type_query  # noqa: E402
from source_trees import list_tree, url_path  # noqa: E402

CLI = None
SKIPPED = 77

EXT4_LABEL = 'FOTOS_2005'
FAT_LABEL = 'DISCO_B'
# Listing names as hostile as a folder name may be.
EXT4_LISTING = '<b>Fotos "2005"</b> & \'Férias\''.replace('/', '|')
FAT_LISTING = 'javascript:alert(1)'

# A dict is a folder, None a file. FAT takes fewer names: none of < > : " | ? *.
EXT4_TREE = {
    'Férias': {'praia.jpg': None, 'São João.png': None},
    '<script>alert(1)': {'comum.txt': None},
    'nota.txt': None,
}
FAT_TREE = {
    'Documentos': {'praia-b.txt': None, 'comum.txt': None},
    'leia.txt': None,
}

# Query -> (name found, listing, label) of every result.
QUERIES = [
    ('praia', {('praia.jpg', EXT4_LISTING, EXT4_LABEL), ('praia-b.txt', FAT_LISTING, FAT_LABEL)}),
    ('COMUM', {('comum.txt', EXT4_LISTING, EXT4_LABEL), ('comum.txt', FAT_LISTING, FAT_LABEL)}),
    ('sao jo', {('São João.png', EXT4_LISTING, EXT4_LABEL)}),
    ('<script>', {('<script>alert(1)', EXT4_LISTING, EXT4_LABEL)}),
    ('alert(1)', {('<script>alert(1)', EXT4_LISTING, EXT4_LABEL)}),
    ('nada disso', set()),
]

READ_RESULTS = """
return {
    state: document.getElementById('estado').textContent,
    results: Array.from(document.querySelectorAll('#resultados > li')).map(li => ({
        name: li.querySelector('a').textContent,
        href: li.querySelector('a').href,
        listing: li.querySelector('.lista').textContent,
    })),
    rows: Array.from(document.querySelectorAll('#listagens tr')).slice(1).map(
        tr => Array.from(tr.cells).map(td => td.textContent)),
    calls: window.__ordivexCalls,
    marker: window.__ordivexMarker,
};
"""


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, timeout=60, **options)


def why_skipped():
    if os.geteuid() != 0:
        return 'needs root, to make loop devices and mount them'
    if not os.path.exists('/dev/loop-control'):
        return 'this system has no loop devices'
    for program in ['losetup', 'mount', 'umount', 'mkfs.ext4', 'mkfs.vfat', 'fusefat', 'blkid']:
        if shutil.which(program) is None:
            return program + ' is missing (tools/setup installs it)'
    if not os.path.exists('/dev/fuse'):
        return 'this system has no /dev/fuse'
    # A container may have the programs and still no loop device to give.
    with tempfile.NamedTemporaryFile(prefix='ordivex-loop-probe-') as image:
        image.truncate(1 << 20)
        image.flush()
        probe = subprocess.run(['losetup', '--find', '--show', image.name], capture_output=True, timeout=60)
        if probe.returncode != 0:
            return 'no loop device can be attached here: ' + probe.stderr.decode(errors='replace').strip()
        subprocess.run(['losetup', '-d', probe.stdout.decode().strip()], capture_output=True, timeout=60)
    return None


def build_tree(folder, tree):
    for name, content in tree.items():
        path = os.path.join(folder, name)
        if content is None:
            Path(path).write_bytes(b'x')
        else:
            os.mkdir(path)
            build_tree(path, content)


class Volumes:
    """The two images, mounted; everything undone by close(), whatever was reached."""

    def __init__(self, work):
        self.undo = []
        self.work = work
        self.ext4 = self.make('ext4', ['mkfs.ext4', '-q', '-L', EXT4_LABEL])
        self.fat = self.make('fat', ['mkfs.vfat', '-n', FAT_LABEL])

    def make(self, kind, mkfs):
        image = os.path.join(self.work, kind + '.img')
        with open(image, 'wb') as file:
            file.truncate(16 << 20)
        run(*mkfs, image)
        device = run('losetup', '--find', '--show', image).stdout.decode().strip()
        self.undo.append(['losetup', '-d', device])
        # A space in the mount point: the mount table escapes it.
        mount_point = os.path.join(self.work, 'volume ' + kind)
        os.mkdir(mount_point)
        if kind == 'fat':
            # The device as the mount's source, as a mount table entry for it
            # would give it, so the volume can be found from the mount.
            run('fusefat', '-o', 'rw+,fsname=' + device, device, mount_point)
            self.undo.append(['umount', mount_point])
        else:
            run('mount', device, mount_point)
            self.undo.append(['umount', mount_point])
        blkid = run('blkid', '-o', 'export', device).stdout.decode()
        tags = dict(line.split('=', 1) for line in blkid.splitlines() if '=' in line)
        return {'path': mount_point, 'device': device, 'uuid': tags['UUID'], 'type': tags['TYPE']}

    def close(self):
        for command in reversed(self.undo):
            subprocess.run(command, capture_output=True, timeout=60)


class ShelfOnVolumes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory(prefix='ordivex-shelf-')
        cls.work = cls.temporary.name
        cls.volumes = Volumes(cls.work)
        try:
            build_tree(cls.volumes.ext4['path'], EXT4_TREE)
            build_tree(cls.volumes.fat['path'], FAT_TREE)
            os.sync()
            cls.destination = os.path.join(cls.work, 'Catálogos')
            os.mkdir(cls.destination)
            for volume, name in [(cls.volumes.ext4, EXT4_LISTING), (cls.volumes.fat, FAT_LISTING)]:
                list_tree([CLI, '--quiet', '--search', '--shelf', '--depth', '1',
                           volume['path'], cls.destination, name])
        except BaseException:
            cls.volumes.close()
            cls.temporary.cleanup()
            raise
        cls.volumes.close()  # the shelf needs the listings only, never the volumes
        cls.browser = Browser()
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.temporary.cleanup()

    def open_shelf(self, destination):
        url = Path(destination, 'Estante.html').as_uri()
        self.assertEqual(open_loaded(self.driver, url), 'sim')
        return url

    def type_query(self, text):
        return type_query(self.driver, text, READ_RESULTS)

    def test_each_listing_records_its_volume(self):
        for volume, name in [(self.volumes.ext4, EXT4_LISTING), (self.volumes.fat, FAT_LISTING)]:
            record = Path(self.destination, name, 'busca', 'registro.txt').read_text()
            with self.subTest(name=name):
                self.assertIn('\nrotulo "%s"\n' % (EXT4_LABEL if volume is self.volumes.ext4 else FAT_LABEL),
                              record)
                self.assertIn('\nidentificador "%s"\n' % volume['uuid'], record)
                self.assertIn('\nsistema "%s"\n' % volume['type'], record)
                self.assertIn('\ntotal ', record)

    def test_a_query_finds_files_on_both_volumes_and_their_links_open_their_pages(self):
        # A copy elsewhere: every link on the shelf is relative.
        moved = os.path.join(self.work, 'movido')
        shutil.copytree(self.destination, moved, symlinks=True)
        url = self.open_shelf(moved)
        view = self.type_query('')
        self.assertEqual(sorted(row[0] for row in view['rows']), sorted([EXT4_LISTING, FAT_LISTING]))
        self.assertIn([EXT4_LISTING, EXT4_LABEL, self.volumes.ext4['uuid'], self.volumes.ext4['type']],
                      [row[:4] for row in view['rows']])
        self.assertIn([FAT_LISTING, FAT_LABEL, self.volumes.fat['uuid'], self.volumes.fat['type']],
                      [row[:4] for row in view['rows']])
        for query, expected in QUERIES:
            with self.subTest(query=query):
                view = self.type_query(query)
                self.assertEqual({(r['name'], r['listing']) for r in view['results']},
                                 {(name, listing + ' \u00b7 ' + label) for name, listing, label in expected})
                self.assertEqual(len(view['results']), len(expected))
                self.assertEqual(view['calls'], [])
                self.assertEqual(view['marker'], 'untouched')
        for result in self.type_query('praia')['results']:
            with self.subTest(result=result['name']):
                self.open_shelf(moved)
                self.type_query('praia')
                link = [a for a in self.driver.find_elements(By.CSS_SELECTOR, '#resultados a')
                        if a.text == result['name']]
                link[0].click()
                WebDriverWait(self.driver, 10).until(
                    lambda d: d.current_url != url and d.execute_script('return document.readyState') == 'complete')
                self.assertTrue(self.driver.current_url.startswith(Path(moved).as_uri() + '/'))
                names = self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('img.ico'))"
                    ".map(img => img.nextSibling.nodeValue.slice(1))")
                self.assertIn(result['name'], names)
                self.assertEqual(self.driver.execute_script('return window.__ordivexCalls'), [])
        # The listing names in the table link to their top pages.
        self.open_shelf(moved)
        for name in [EXT4_LISTING, FAT_LISTING]:
            href = self.driver.execute_script(
                "return Array.from(document.querySelectorAll('#listagens a'))"
                ".find(a => a.textContent === arguments[0]).href", name)
            self.assertEqual(url_path(href), os.fsencode(os.path.join(moved, name, 'Lista.html')))

    def test_a_removed_listing_is_gone_from_the_shelf(self):
        kept = os.path.join(self.work, 'sem-fat')
        shutil.copytree(self.destination, kept, symlinks=True)
        shutil.rmtree(os.path.join(kept, FAT_LISTING))
        rebuilt = subprocess.run([CLI, '--shelf', kept], capture_output=True, timeout=60)
        self.assertEqual(rebuilt.returncode, 0, rebuilt.stderr)
        self.open_shelf(kept)
        view = self.type_query('praia')
        self.assertEqual([row[0] for row in view['rows']], [EXT4_LISTING])
        self.assertEqual({r['name'] for r in view['results']}, {'praia.jpg'})


def main():
    global CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--cli', required=True, help='the ordivex-cli to test')
    options, rest = parser.parse_known_args()
    CLI = os.path.abspath(options.cli)
    reason = why_skipped()
    if reason:
        print('skipped: ' + reason)
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
