#!/usr/bin/python3
"""The Windows build against the Linux build, under Wine: the same tree, named
in several scripts and with HTML specials, listed by both at depth 2, must give
the same files byte for byte, the headings apart (they show the path as each
system writes it); with sizes, dates and the search page too, with names
left out and the exports, and for a folder of archives of every format listed
with --archives; the shelf of listings the Windows build made, the same from
both. Then a drive root, C:\\, as the source and as the
destination: it keeps its separator, and its children's paths double it.

    same_pages_as_linux.py --windows-cli ordivex-cli.exe --linux-cli ordivex-cli

Wine is run as `wine`, with the environment's WINEPREFIX.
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

WINDOWS_CLI = None
LINUX_CLI = None
MAKE_ARCHIVES = Path(__file__).resolve().parents[1] / 'fixtures' / 'archives' / 'make-archives'

# A dict is a folder, None a file.
SOURCE_TREE = {
    'Férias 2005': {
        '日本': {'東京.txt': None, 'mais fundo': {'escondido.txt': None}},
        'praia.jpg': None,
    },
    '日本': {'ação.txt': None},
    'Tom & Jerry': {"d'Ávila.txt": None},
    "It's mine": {},
    # Names the long path form keeps as plain names: devices to the old
    # calls, and ends that the old calls cut off.
    'con': {'nul.txt': None},
    'AUX.txt': None,
    'fim.': {'dentro.txt': None},
    'espaço ': {'x ': None},
    'ação.txt': None,
    'a&b.txt': None,
    "mãe's.txt": None,
    'Zeta.txt': None,
}


# Their page folders on Windows, which neither Explorer nor a browser opens
# under those names: every other page byte is the Linux build's.
WINDOWS_PAGE_FOLDERS = {'con': '%63on', 'fim.': 'fim%2E', 'espaço ': 'espaço%20'}


def link_part(name):
    """A page folder's name as the pages write it in a link."""
    return ''.join(chr(b) if 0x20 <= b < 0x7f and chr(b) not in '#%?\\' else '%%%02X' % b
                   for b in name.encode()).encode()


def as_linux_names(relative):
    """A path below the Windows build's page folder as the Linux build names it."""
    parts = relative.split('/')
    linux = {windows: name for name, windows in WINDOWS_PAGE_FOLDERS.items()}
    return '/'.join(linux.get(part, part) for part in parts)


def with_linux_links(data):
    for name, windows in WINDOWS_PAGE_FOLDERS.items():
        data = data.replace(b'sub/' + link_part(windows) + b'/', b'sub/' + link_part(name) + b'/')
    return data


def build(folder, tree):
    for name, content in tree.items():
        path = folder / name
        if content is None:
            path.write_bytes(name.encode() + b'\n')
        else:
            path.mkdir()
            build(path, content)


def windows_path(path):
    """A Unix path as the Windows build reaches it under Wine: drive Z:."""
    return 'Z:' + str(path).replace('/', '\\')


def run(command):
    return subprocess.run(command, capture_output=True, timeout=120)


def run_windows(*arguments):
    return run(['wine', WINDOWS_CLI, *arguments])


def linux_paths(data):
    """The Windows build's output with its paths (Z:\\...) written as the Linux
    build writes them: in script strings, where each "\\" is doubled, and in
    page text, before "</h2>", " &middot;" or "</bdi>". No name in the tree holds a "\\"."""
    data = re.sub(rb'"Z:((?:[^"\\]|\\.)*)"',
                  lambda m: b'"' + m.group(1).replace(b'\\\\', b'/') + b'"', data)
    return re.sub(rb'Z:(\\[^<]*?)(</h2>| &middot;|</bdi>)',
                  lambda m: m.group(1).replace(b'\\', b'/') + m.group(2), data)


def files_below(root):
    return sorted(str(p.relative_to(root)) for p in root.rglob('*') if p.is_file())


def windows_files_below(root):
    """The Windows build's files, by the names the Linux build gives them."""
    return sorted(as_linux_names(relative) for relative in files_below(root))


def windows_file(root, relative):
    for name, windows in WINDOWS_PAGE_FOLDERS.items():
        relative = '/'.join(windows if part == name else part for part in relative.split('/'))
    return with_linux_links((root / relative).read_bytes())


class SamePagesAsLinux(unittest.TestCase):

    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix='ordivex-windows-'))
        self.addCleanup(shutil.rmtree, self.work)
        self.source = self.work / 'Backup & Cópias'
        self.source.mkdir()
        build(self.source, SOURCE_TREE)

    def test_pages_match_byte_for_byte_apart_from_the_headings(self):
        (self.work / 'linux').mkdir()
        (self.work / 'windows').mkdir()
        linux = run([LINUX_CLI, '--quiet', '--depth', '2', str(self.source), str(self.work / 'linux'),
                     'Catálogo'])
        self.assertEqual(linux.returncode, 0, linux.stderr.decode(errors='replace'))
        windows = run_windows('--quiet', '--depth', '2', windows_path(self.source),
                              windows_path(self.work / 'windows'), 'Catálogo')
        self.assertEqual(windows.returncode, 0, windows.stderr.decode(errors='replace'))
        self.assertEqual(windows.stdout.decode(),
                         windows_path(self.work / 'windows' / 'Catálogo' / 'Lista.html') + '\n')
        renamed = sorted('ordivex-cli: page folder of %s written as %s: the destination cannot hold its name'
                         % (windows_path(self.source / name), windows)
                         for name, windows in WINDOWS_PAGE_FOLDERS.items())
        self.assertEqual(sorted(windows.stderr.decode().splitlines()), renamed)

        linux_root = self.work / 'linux' / 'Catálogo'
        windows_root = self.work / 'windows' / 'Catálogo'
        self.assertEqual(windows_files_below(windows_root), files_below(linux_root))
        self.assertIn('sub/Férias 2005/sub/日本/Lista.html', files_below(linux_root))
        for relative in files_below(linux_root):
            with self.subTest(file=relative):
                expected = (linux_root / relative).read_bytes()
                actual = windows_file(windows_root, relative)
                if not relative.endswith('Lista.html'):
                    self.assertEqual(actual, expected)
                    continue
                expected_lines = expected.split(b'\r\n')
                actual_lines = actual.split(b'\r\n')
                # The heading: the same path, as Windows writes it.
                start, end = b'<h2>Listando ', b'</h2>'
                heading = expected_lines[1]
                self.assertTrue(heading.startswith(start) and heading.endswith(end), heading)
                path = heading[len(start):-len(end)]
                self.assertEqual(actual_lines[1], start + b'Z:' + path.replace(b'/', b'\\') + end)
                self.assertEqual(actual_lines[:1] + actual_lines[2:], expected_lines[:1] + expected_lines[2:])

    def list_with_both(self, options, name, source=None, status=0):
        """The source (or `source`) listed by both builds with `options` as
        `name`, each ending with `status`; their page folders, which must hold
        the same files."""
        source = source or self.source
        (self.work / 'linux').mkdir()
        (self.work / 'windows').mkdir()
        linux = run([LINUX_CLI, *options, str(source), str(self.work / 'linux'), name])
        self.assertEqual(linux.returncode, status, linux.stderr.decode(errors='replace'))
        windows = run_windows(*options, windows_path(source), windows_path(self.work / 'windows'), name)
        self.assertEqual(windows.returncode, status, windows.stderr.decode(errors='replace'))
        self.windows_stderr = windows.stderr
        linux_root = self.work / 'linux' / name
        windows_root = self.work / 'windows' / name
        self.assertEqual(windows_files_below(windows_root), files_below(linux_root))
        return linux_root, windows_root

    def assert_same_bytes_and_search_data(self, linux_root, windows_root):
        """Every file the same, the paths as each system writes them apart;
        the search data the same folders and pages, numbered in the order
        each file system lists the source's sub-folders."""
        for relative in files_below(linux_root):
            with self.subTest(file=relative):
                expected = (linux_root / relative).read_bytes()
                actual = linux_paths(windows_file(windows_root, relative))
                if relative.endswith('registro.txt'):
                    # What the volumes report, the date and the pieces' digests (the
                    # data numbers folders in each system's order) are each run's own.
                    counted = re.compile(rb'^(?:nome|pastas|arquivos) .*$', re.M)
                    self.assertEqual(counted.findall(actual), counted.findall(expected))
                    self.assertEqual(len(counted.findall(actual)), 3)
                    continue
                if relative.endswith('busca.html'):
                    # The record it shows, as above, and the separator its
                    # script splits folders at.
                    record = re.compile(rb'<p id="registro">.*?</p>', re.S)
                    self.assertEqual(len(record.findall(expected)), 1)
                    actual, expected = record.sub(b'', actual), record.sub(b'', expected)
                    actual = actual.replace(b'separador: "\\\\" }', b'separador: "/" }')
                if not relative.endswith('.js'):
                    self.assertEqual(actual, expected)
                    continue
                name = relative.rsplit('/', 1)[-1]
                if name.startswith('indice-'):
                    # The grams are the names'; their places number the entries
                    # in each system's order.
                    grams = re.compile(rb'"((?:[^"\\]|\\.)*)","[^"]*"')
                    self.assertEqual(sorted(grams.findall(actual)), sorted(grams.findall(expected)))
                    continue
                if name.startswith('pastas-'):
                    table = re.compile(rb'pasta\(\d+,("(?:[^"\\]|\\.)*","[^"]*"),0,\d+\)')
                    self.assertGreater(len(table.findall(expected)), 5)
                    self.assertEqual(sorted(table.findall(actual)), sorted(table.findall(expected)))
                    continue
                folders = re.compile(rb'pasta\(\d+,("(?:[^"\\]|\\.)*","[^"]*")\)')
                self.assertGreater(len(folders.findall(expected)), 5)
                self.assertEqual(sorted(folders.findall(actual)), sorted(folders.findall(expected)))
                self.assertEqual(len(actual), len(expected))

    def test_sizes_dates_and_the_search_page_match_too(self):
        linux_root, windows_root = self.list_with_both(
            ['--quiet', '--depth', '2', '--details', '--search'], 'Busca')
        self.assertIn('busca.html', files_below(linux_root))
        top = (linux_root / 'Lista.html').read_bytes()
        self.assertIn(b'<span class=det>', top)
        self.assert_same_bytes_and_search_data(linux_root, windows_root)

    def test_archives_list_the_same(self):
        # The archives the other tests use, made by Debian's tools; the two
        # big ones add nothing here.
        made = self.work / 'made'
        subprocess.run(['bash', str(MAKE_ARCHIVES), str(made)], check=True, capture_output=True)
        source = self.work / 'Arquivos'
        source.mkdir()
        for name in ['tree.zip', 'tree.tar', 'tree.tar.gz', 'tree.tar.bz2', 'tree.tar.xz', 'tree.tar.zst',
                     'tree.7z', 'tree.cpio', 'tree.iso', 'hostile.zip', 'hostile.tar', 'nested.tar',
                     'codepage.zip', 'damaged.zip', 'encrypted.7z', 'fake.zip']:
            shutil.copy2(made / name, source / name)
        linux_root, windows_root = self.list_with_both(
            ['--quiet', '--archives', '--depth', '3', '--details', '--search'], 'A', source, status=3)
        self.assertEqual(self.windows_stderr.count(b'cannot read archive '), 2, self.windows_stderr)
        self.assertIn('sub/tree.iso/sub/Música/Lista.html', files_below(linux_root))
        self.assert_same_bytes_and_search_data(linux_root, windows_root)

    def test_the_shelf_of_windows_made_listings_is_the_one_linux_writes(self):
        windows_out = self.work / 'windows'
        windows_out.mkdir()
        for name, folder in [('Férias & 日本', 'Férias 2005'), ("It's", 'Tom & Jerry')]:
            made = run_windows('--quiet', '--depth', '1', '--search', '--details',
                               windows_path(self.source / folder), windows_path(windows_out), name)
            self.assertEqual(made.returncode, 0, made.stderr.decode(errors='replace'))
        record = (windows_out / "It's" / 'busca' / 'registro.txt').read_text()
        # What the wide API tells of the volume: its file system at least.
        self.assertRegex(record, r'\nsistema "[^"]+"\n')
        self.assertIn('\nseparador "\\\\"\n', record)
        linux_out = self.work / 'linux'
        shutil.copytree(windows_out, linux_out)
        shelved = run_windows('--shelf', windows_path(windows_out))
        self.assertEqual(shelved.returncode, 0, shelved.stderr.decode(errors='replace'))
        self.assertEqual(shelved.stdout.decode(), windows_path(windows_out / 'Estante.html') + '\n')
        linux = run([LINUX_CLI, '--shelf', str(linux_out)])
        self.assertEqual(linux.returncode, 0, linux.stderr.decode(errors='replace'))
        shelf_files = [f for f in files_below(linux_out) if f == 'Estante.html' or f.startswith('estante')]
        # The page, and one piece each of names, folder table and index.
        self.assertEqual(sorted(shelf_files), ['Estante.html', 'estante/dados-0001.js', 'estante/indice-0001.js',
                                               'estante/pastas-0001.js'])
        self.assertIn('日本', (linux_out / 'estante' / 'dados-0001.js').read_bytes().decode('ascii')
                      .encode().decode('unicode_escape'))
        for relative in shelf_files:
            with self.subTest(file=relative):
                self.assertEqual((windows_out / relative).read_bytes(), (linux_out / relative).read_bytes())

    def test_left_out_names_and_exports_match_too(self):
        # What the systems leave, in the case Windows gives them, and patterns
        # on names as Windows holds them: "??" is two characters, whatever
        # their bytes; matching stays case-sensitive.
        (self.source / '$Recycle.Bin' / 'S-1-5').mkdir(parents=True)
        (self.source / 'Férias 2005' / 'THUMBS.DB').write_bytes(b'x')
        (self.source / 'Férias 2005' / 'Desktop.ini').write_bytes(b'x')
        linux_root, windows_root = self.list_with_both(
            ['--quiet', '--depth', '2', '--details', '--exclude-system', '--exclude', '??',
             '--exclude', 'Tom & Jerry/*', '--exclude', '*.TXT', '--exclude', 'fim./',
             '--export', 'csv', '--export', 'json'], 'Fora')
        csv = (linux_root / 'listagem.csv').read_bytes()
        for gone in ('日本', '$Recycle.Bin', 'THUMBS.DB', 'Desktop.ini', "d'Ávila.txt", 'fim.'):
            self.assertNotIn(gone.encode(), csv)
        for kept in ('ação.txt', 'Tom & Jerry', 'Férias 2005', 'con/nul.txt'):
            self.assertIn(kept.encode(), csv)
        for name in ('listagem.csv', 'listagem.jsonl'):
            with self.subTest(file=name):
                # Records follow the walk, which meets sub-folders in the order
                # each file system lists them: the same records, in another order.
                expected = (linux_root / name).read_bytes()
                actual = (windows_root / name).read_bytes()
                self.assertEqual(sorted(actual.splitlines(keepends=True)),
                                 sorted(expected.splitlines(keepends=True)))

    def test_a_drive_root_is_listed_and_its_children_double_the_separator(self):
        out = self.work / 'out-c'
        out.mkdir()
        listed = run_windows('--quiet', '--depth', '1', 'C:\\', windows_path(out), 'Raiz')
        self.assertIn(listed.returncode, (0, 3), listed.stderr.decode(errors='replace'))
        top = (out / 'Raiz' / 'Lista.html').read_bytes()
        self.assertIn(b'<h2>Listando C:\\</h2>\r\n', top)
        self.assertIn(b"<a href='sub/windows/Lista.html'>", top)
        self.assertIn(b"<a href='#'>", top)  # ".." on the top page, as on every folder
        child = (out / 'Raiz' / 'sub' / 'windows' / 'Lista.html').read_bytes()
        self.assertIn(b'<h2>Listando C:\\\\windows</h2>\r\n', child)

    def test_a_drive_root_as_the_destination(self):
        made = run_windows('--quiet', windows_path(self.source / 'Tom & Jerry'), 'C:\\',
                           'Ordivex teste')
        self.assertEqual(made.returncode, 0, made.stderr.decode(errors='replace'))
        self.assertEqual(made.stdout, b'C:\\\\Ordivex teste\\Lista.html\n')
        drive_c = Path(os.environ['WINEPREFIX']) / 'drive_c'
        self.addCleanup(shutil.rmtree, drive_c / 'Ordivex teste', True)
        page = (drive_c / 'Ordivex teste' / 'Lista.html').read_bytes()
        self.assertIn("> d&#39;&#193;vila.txt<br>".encode(), page)


def main():
    global WINDOWS_CLI, LINUX_CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--windows-cli', required=True)
    parser.add_argument('--linux-cli', required=True)
    options, rest = parser.parse_known_args()
    WINDOWS_CLI = os.path.abspath(options.windows_cli)
    LINUX_CLI = os.path.abspath(options.linux_cli)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
