"""The exports of a hostile tree read back as a script would read them, with
Python's csv and json modules, and compared with the tree on disk byte for
byte: every entry once, its kind, its size and time, its exact path through
the base64 field where the path is not UTF-8. Both files must be the same
with one job and with eight, and a second run over them must leave them
untouched."""

import argparse
import base64
import csv
import datetime
import io
import json
import os
import subprocess
import sys
import tempfile

# Names that break naive CSV and JSON writers and readers, and names that are
# not UTF-8 (each byte that is not UTF-8 stands alone, so the pages and
# Python's decoder show them alike).
HOSTILE = [
    b'plain.txt', b'comma,name', b'quote"name', b"apos'name", b'new\nline', b'carriage\rreturn',
    b'crlf\r\nname', b'tab\tname', b'ctrl\x01\x1f', b'del\x7f', b'c1\xc2\x85\xc2\x9f',
    b'back\\slash', b'F\xc3\xa9rias', b'\xf0\x9f\x93\xb7 emoji', b'line\xe2\x80\xa8sep',
    b'latin1 \xe9t\xe9', b'lone \xff byte', b'-dash', b'=1+1', b' space ', b'{"json":1}',
]


def build(root):
    os.makedirs(root)
    for k, name in enumerate(HOSTILE):
        with open(os.path.join(root, name), 'wb') as f:
            f.write(b'x' * k)
    for folder in (b'Fotos, 2005', b'pasta \xe9', b'a"b\nc'):
        inner = os.path.join(root, folder)
        os.makedirs(os.path.join(inner, b'deeper \x01'))
        for name in HOSTILE[:8] + [b'c1\xc2\x85', b'\xfe']:
            with open(os.path.join(inner, name), 'wb') as f:
                f.write(b'yy')
        with open(os.path.join(inner, b'deeper \x01', b'last'), 'wb') as f:
            f.write(b'z')
    os.symlink(b'plain.txt', os.path.join(root, b'link to file'))
    os.symlink(b'Fotos, 2005', os.path.join(root, b'link to folder'))
    os.utime(os.path.join(root, b'plain.txt'), (0, 1121347920))


def on_disk(root, depth):
    """Every entry the pages list, by its raw path from the top: the entries
    of each folder with a page (links followed), down to `depth`."""
    entries = {}

    def walk(folder, prefix, level):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            rel = prefix + name
            st = os.stat(path)
            is_folder = os.path.isdir(path)
            entries[rel] = (is_folder, st.st_size, int(st.st_mtime))
            if is_folder and level < depth:
                walk(path, rel + b'/', level + 1)

    walk(root, b'', 0)
    return entries


def utc(seconds):
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')


def raw_path(record):
    if record['caminho_base64']:
        raw = base64.b64decode(record['caminho_base64'], validate=True)
        # Shown as the pages show it: C1 controls too as the replacement.
        shown = ''.join('\ufffd' if 0x80 <= ord(c) <= 0x9f else c
                        for c in raw.decode('utf-8', errors='replace'))
        assert shown == record['caminho'], record
        try:
            raw.decode('utf-8')
        except UnicodeDecodeError:
            return raw
        raise AssertionError(f'base64 given for a UTF-8 path: {record!r}')
    return record['caminho'].encode('utf-8')


def check_records(records, expected, what):
    seen = {}
    for record in records:
        raw = raw_path(record)
        assert raw not in seen, f'{what}: {raw!r} twice'
        seen[raw] = record
    assert set(seen) == set(expected), f'{what}: missing {set(expected) - set(seen)}, ' \
                                       f'extra {set(seen) - set(expected)}'
    for raw, (is_folder, size, mtime) in expected.items():
        record = seen[raw]
        assert record['tipo'] == ('pasta' if is_folder else 'arquivo'), (what, raw, record)
        want_size = '' if is_folder else str(size)
        assert str(record['tamanho'] if record['tamanho'] is not None else '') == want_size, (what, raw, record)
        assert record['modificado'] == utc(mtime), (what, raw, record)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    args = parser.parse_args()
    depth = 2
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'fonte')
        build(os.fsencode(source))
        expected = on_disk(os.fsencode(source), depth)
        outputs = {}
        for jobs in (1, 8):
            dest = os.path.join(scratch, f'jobs{jobs}')
            os.mkdir(dest)
            command = [args.cli, '--quiet', '--depth', str(depth), '--details', '--jobs', str(jobs),
                       '--export', 'csv', '--export', 'json', source, dest, 'L']
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(dest, 'L', 'listagem.csv'), 'rb') as f:
                csv_bytes = f.read()
            with open(os.path.join(dest, 'L', 'listagem.jsonl'), 'rb') as f:
                json_bytes = f.read()
            outputs[jobs] = (csv_bytes, json_bytes)

            header = b'caminho,tipo,tamanho,modificado,caminho_base64\r\n'
            assert csv_bytes.startswith(header), csv_bytes[:80]
            assert csv_bytes.endswith(b'\r\n')
            rows = list(csv.DictReader(io.StringIO(csv_bytes.decode('utf-8'), newline='')))
            check_records(rows, expected, f'csv, {jobs} jobs')

            lines = json_bytes.split(b'\n')
            assert lines[-1] == b'', 'the last line ends with a line feed'
            records = []
            for line in lines[:-1]:
                assert all(b >= 0x20 for b in line), line
                text = line.decode('utf-8')
                assert not any(0x7f <= ord(c) <= 0x9f for c in text), line
                records.append(json.loads(text))
            check_records(records, expected, f'json, {jobs} jobs')

            # Refreshing an unchanged tree leaves the exports untouched.
            stamps = [os.stat(os.path.join(dest, 'L', name)).st_ino
                      for name in ('listagem.csv', 'listagem.jsonl')]
            times = [os.stat(os.path.join(dest, 'L', name)).st_mtime_ns
                     for name in ('listagem.csv', 'listagem.jsonl')]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            assert stamps == [os.stat(os.path.join(dest, 'L', name)).st_ino
                              for name in ('listagem.csv', 'listagem.jsonl')], 'rewritten'
            assert times == [os.stat(os.path.join(dest, 'L', name)).st_mtime_ns
                             for name in ('listagem.csv', 'listagem.jsonl')], 'rewritten'
        assert outputs[1] == outputs[8], 'eight jobs wrote other bytes than one'
    print(f'{len(expected)} entries read back from both exports, the same at one and eight jobs')


if __name__ == '__main__':
    sys.exit(main())
