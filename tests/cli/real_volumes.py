"""--exclude-system on a real volume, as a user meets one: a freshly made ext4
volume, whose lost+found only root may read, with what other systems leave on
a drive. It is a disk image mounted through a loop device and listed as the
user nobody (root would read lost+found), with and without --exclude-system;
what was listed is read back from the CSV export.

Needs root, losetup and mkfs.ext4; exits 77 (skipped) without them or without
a free loop device.
"""

import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

NOBODY = 65534
SKIPPED = 77


def skip(why):
    print(f'skipped: {why}')
    sys.exit(SKIPPED)


def listed(csv_path):
    with open(csv_path, newline='', encoding='utf-8') as f:
        return {row['caminho'] for row in csv.DictReader(f)}


class Volume:
    """A file system made in an image file and mounted through a loop device
    for as long as the `with` lasts."""

    def __init__(self, scratch, name, make, mount_options):
        self.image = os.path.join(scratch, name + '.img')
        self.mount_point = os.path.join(scratch, name)
        self.make = make
        self.mount_options = mount_options

    def __enter__(self):
        with open(self.image, 'wb') as f:
            f.truncate(32 << 20)
        subprocess.run(self.make + [self.image], check=True, stdout=subprocess.DEVNULL)
        os.mkdir(self.mount_point)
        subprocess.run(['mount', '-o', 'loop,' + self.mount_options, self.image, self.mount_point],
                       check=True)
        return self.mount_point

    def __exit__(self, *_):
        subprocess.run(['umount', self.mount_point], check=True)


def run_as_nobody(cli, args):
    return subprocess.run(['setpriv', f'--reuid={NOBODY}', f'--regid={NOBODY}', '--clear-groups',
                           cli, '--quiet', *args], capture_output=True, text=True, timeout=60)


def make_files(root, paths):
    for path in paths:
        full = os.path.join(root, path)
        if path.endswith('/'):
            os.makedirs(full, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'wb') as f:
                f.write(b'x')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    cli = os.path.abspath(parser.parse_args().cli)
    if os.geteuid() != 0:
        skip('mounting a disk image needs root')
    for tool in ('losetup', 'mkfs.ext4', 'setpriv', 'mount', 'umount'):
        if shutil.which(tool) is None:
            skip(f'{tool} is not installed')
    if subprocess.run(['losetup', '-f'], capture_output=True).returncode != 0:
        skip('no free loop device')

    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            print(f'FAIL: {what}')

    scratch = tempfile.mkdtemp(prefix='ordivex-volumes-')
    try:
        os.chmod(scratch, 0o755)  # nobody must reach the volumes and the destinations
        dest = os.path.join(scratch, 'dest')
        os.mkdir(dest)
        os.chown(dest, NOBODY, NOBODY)
        # A copy nobody may run, wherever the build lies.
        cli = shutil.copy(cli, os.path.join(scratch, 'ordivex-cli'))
        os.chmod(cli, 0o755)

        # ext4 as mkfs makes it: the top folder given to nobody, lost+found root's alone.
        ext4 = Volume(scratch, 'ext4', ['mkfs.ext4', '-q', '-F', '-E', f'root_owner={NOBODY}:{NOBODY}'],
                      'rw')
        with ext4 as top:
            make_files(top, ['Fotos/praia.jpg', 'Fotos/Thumbs.db', f'.Trash-{NOBODY}/files/velho.txt',
                             '.DS_Store', 'System Volume Information/IndexerVolumeGuid',
                             '$RECYCLE.BIN/S-1-5-21/desktop.ini'])
            for folder, _, files in os.walk(top):
                if not folder.startswith(os.path.join(top, 'lost+found')):
                    for name in [folder] + [os.path.join(folder, f) for f in files]:
                        os.chown(name, NOBODY, NOBODY)
            plain = run_as_nobody(cli, ['--depth', '2', '--export', 'csv', top, dest, 'plain'])
            check(plain.returncode == 3, f'ext4 without --exclude-system: exit {plain.returncode}')
            check(plain.stderr == f"ordivex-cli: cannot read folder '{top}/lost+found': Permission denied\n",
                  f'ext4 without --exclude-system: {plain.stderr!r}')
            got = listed(os.path.join(dest, 'plain', 'listagem.csv'))
            check({'lost+found', 'System Volume Information', '$RECYCLE.BIN', '.DS_Store',
                   'Fotos/Thumbs.db'} <= got, f'ext4 without --exclude-system listed {sorted(got)}')
            left = run_as_nobody(cli, ['--depth', '2', '--exclude-system', '--export', 'csv', top, dest,
                                       'sistema'])
            check(left.returncode == 0 and left.stderr == '',
                  f'ext4 with --exclude-system: exit {left.returncode}, {left.stderr!r}')
            got = listed(os.path.join(dest, 'sistema', 'listagem.csv'))
            check(got == {'Fotos', 'Fotos/praia.jpg'}, f'ext4 with --exclude-system listed {sorted(got)}')
            check(not os.path.exists(os.path.join(dest, 'sistema', 'sub', 'lost+found')),
                  'ext4: lost+found got a page folder')
    finally:
        mount_point = os.path.join(scratch, 'ext4')
        if os.path.ismount(mount_point):
            subprocess.run(['umount', mount_point])
        shutil.rmtree(scratch, ignore_errors=True)

    if failures:
        return 1
    print('ext4 volume: what the systems leave is left out, and lost+found is not read')
    return 0


if __name__ == '__main__':
    sys.exit(main())
