"""ordivex-cli with one system call failing at a time (fail_nth.so): for each
kind of the table, the run is repeated with the first, second, ... call of
that kind failing, over a small hostile tree, fresh and over an older
listing, with one job and with eight. The errors of a kind take turns over
the calls, each of the four settings starting the turn elsewhere, so every
call fails with every error in one setting or another.

Every run either succeeds with the pages a run without failures writes, or
ends with exit 1, 2 or 3 and a message naming the file and the reason. None
leaves a cut or empty file (each is as a clean run writes it, as it was
before, or for exit 3 a whole page of its own) or a temporary, and none
changes the source; a clean run over the same destination then mends the
tree. An interrupted call (EINTR) is made again: those runs succeed."""

import argparse
import errno
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from page_trees import report, snapshot, tree_faults

# The injected failures: the kind of call, and the errors it is failed with.
TABLE = [
    ('open', ['EIO', 'ENOSPC', 'EACCES', 'EINTR']),
    ('mkdirat', ['EIO', 'ENOSPC', 'EACCES']),
    ('write', ['EIO', 'ENOSPC', 'EINTR']),
    ('rename', ['EIO', 'ENOSPC', 'EACCES']),
    ('stat', ['EIO', 'EACCES', 'EINTR']),
    ('getdents', ['EIO', 'EINTR']),
]

OPTIONS = ['--depth', '2', '--details', '--search']
# How each kind of file of a page tree ends when it is whole.
WHOLE_ENDINGS = [(b'.html', b'</html>\n'), (b'Lista.html', b'Listagem gerada com o Ordivex</div>\r\n'),
                 (b'.js', b');\n')]
# A volume record ends with the seals of the search data it describes.
WHOLE_RECORD = re.compile(rb'\npeca [0-9]+ [0-9a-f]{64}\n\Z')


def build_source(root):
    """Names a browser and a shell find hard, links, a loop, a FIFO."""
    tree = {
        'F\u00e9rias 2005': {'foto <1>.jpg': b'jpeg', 'a&b "q".txt': b'', 'fundo': {'c.txt': b'c'}},
        b'bad\xff name': {'x': b'x'},
        'vazia': {},
        '<script>.txt': b'alert(1)',
        'z.txt': b'',
    }

    def make(folder, entries):
        for name, content in entries.items():
            path = os.path.join(os.fsencode(folder), os.fsencode(name))
            if isinstance(content, dict):
                os.mkdir(path)
                make(path, content)
            else:
                with open(path, 'wb') as out:
                    out.write(content)
    os.mkdir(root)
    make(root, tree)
    os.symlink('.', os.path.join(root, 'laco'))
    os.symlink('F\u00e9rias 2005', os.path.join(root, 'link-pasta'))
    os.symlink('nada', os.path.join(root, 'quebrado'))
    os.mkfifo(os.path.join(root, 'fifo'))


def own_page_allowed(complete, before):
    """For exit 3: a folder that could not be read has a page of its own,
    whole; a folder the listing has no page for (a loop followed) is wrong."""
    return lambda path, data: whole(path, data) and (path in complete or path in before)


def whole(path, content):
    ending = None
    for suffix, end in WHOLE_ENDINGS:
        if path.endswith(suffix):
            ending = end
    if path.endswith(b'busca/registro.txt'):
        return WHOLE_RECORD.search(content) is not None
    return ending is not None and content.endswith(ending)


class Runner:
    def __init__(self, cli, library, work):
        self.cli = cli
        self.library = library
        self.work = work
        self.source = os.path.join(work, 'src')
        build_source(self.source)
        self.source_before = snapshot(self.source, with_times=True)

    def run(self, dest, jobs, extra=(), env=None):
        command = [self.cli, '--quiet', '--jobs', str(jobs)] + list(extra) + OPTIONS + [self.source, dest, 'Cat']
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=env, timeout=60)

    def failing(self, kind, n, error, count_file=None):
        env = dict(os.environ, LD_PRELOAD=self.library)
        if count_file:
            env['FAIL_NTH_COUNT'] = count_file
        else:
            env.update(FAIL_NTH_KIND=kind, FAIL_NTH_N=str(n), FAIL_NTH_ERRNO=str(getattr(errno, error)))
        return env


def message_faults(result, error, work):
    text = result.stderr.decode(errors='replace')
    lines = text.splitlines()
    if not lines:
        return ['exit %d with nothing said' % result.returncode]
    wrong = []
    reason = os.strerror(getattr(errno, error))
    for line in lines:
        if not line.startswith('ordivex-cli: '):
            wrong.append('message not the program\'s: %r' % line)
    if not any(work in line and reason in line for line in lines):
        wrong.append('no message names a file and the reason %r: %r' % (reason, text))
    return wrong


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('--library', required=True)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix='ordivex-failing-')
    failures = []
    runs = 0
    started = time.monotonic()
    try:
        runner = Runner(options.cli, os.path.abspath(options.library), work)
        for setting, jobs in enumerate((1, 8)):
            reference = os.path.join(work, 'reference')
            shutil.rmtree(reference, ignore_errors=True)
            os.mkdir(reference)
            assert runner.run(reference, jobs).returncode == 0
            complete = snapshot(os.path.join(reference, 'Cat'))
            older = os.path.join(work, 'older')
            shutil.rmtree(older, ignore_errors=True)
            os.mkdir(older)
            assert runner.run(older, jobs, ['--no-files']).returncode == 0
            for refresh in (False, True):
                before = snapshot(os.path.join(older, 'Cat')) if refresh else {}
                dest = os.path.join(work, 'dest')

                def fresh_destination():
                    shutil.rmtree(dest, ignore_errors=True)
                    if refresh:
                        shutil.copytree(older, dest, symlinks=True)
                    else:
                        os.mkdir(dest)

                fresh_destination()
                counts_file = os.path.join(work, 'counts')
                assert runner.run(dest, jobs, env=runner.failing(None, 0, None, counts_file)).returncode == 0
                with open(counts_file) as counts:
                    calls = dict((kind, int(n)) for kind, n in (line.split() for line in counts))
                turn = 2 * setting + refresh
                for kind, errors in TABLE:
                    # With eight jobs a run may make a few calls more or fewer.
                    for n in range(1, calls[kind] + (3 if jobs > 1 else 1)):
                        for error in [errors[(n + turn) % len(errors)]]:
                            case = '%s #%d %s, jobs %d, %s' % (kind, n, error, jobs,
                                                              'refresh' if refresh else 'fresh')
                            fresh_destination()
                            result = runner.run(dest, jobs, env=runner.failing(kind, n, error))
                            runs += 1
                            found = []
                            status = result.returncode
                            tree = snapshot(os.path.join(dest, 'Cat'))
                            if status == 0:
                                if tree != complete:
                                    differing = sorted(p for p in set(tree) | set(complete)
                                                       if tree.get(p) != complete.get(p))
                                    found.append('exit 0 with other pages: %s' % b', '.join(
                                        differing[:4]).decode(errors='replace'))
                                if result.stderr:
                                    found.append('exit 0, yet said %r' % result.stderr.decode(errors='replace'))
                            elif error == 'EINTR':
                                found.append('an interrupted call was not made again: exit %d: %s' % (
                                    status, result.stderr.decode(errors='replace').strip()))
                            elif status in (1, 2, 3):
                                found += message_faults(result, error, work)
                                found += tree_faults(tree, complete, before,
                                                     own_page_allowed(complete, before) if status == 3
                                                     else lambda path, data: False)
                            else:
                                found.append('exit %d: %s' % (status, result.stderr.decode(errors='replace')))
                            if snapshot(runner.source, with_times=True) != runner.source_before:
                                found.append('the source changed')
                                return 1
                            if status != 0:
                                mended = runner.run(dest, jobs)
                                if mended.returncode != 0 or snapshot(os.path.join(dest, 'Cat')) != complete:
                                    found.append('a clean run did not mend the tree (exit %d)' % mended.returncode)
                            failures += ['%s: %s' % (case, f) for f in found]
        print('%d runs with a failing call in %.1f s' % (runs, time.monotonic() - started))
        return report(failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
