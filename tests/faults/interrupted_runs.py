"""Real SIGINT and SIGTERM sent to ordivex-cli at many moments of a run, with
one job and with eight, into a fresh destination and over an older listing.
After each run every file in the page tree is whole: the same bytes as a run
left alone writes, or, for a refresh, the same as before it began; no file is
empty or cut, and no temporary is left."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from page_trees import report, snapshot, tree_faults

def build_source(root, tops=20, subs=15, files=60):
    """tops x subs folders (300 by default) of `files` files each."""
    for t in range(tops):
        for s in range(subs):
            folder = os.path.join(root, 'pasta%02d' % t, 'sub%02d' % s)
            os.makedirs(folder)
            for f in range(files):
                with open(os.path.join(folder, 'arquivo%03d.txt' % f), 'wb') as out:
                    out.write(b'x' * f)


def run(cli, args):
    os.makedirs(args[-2], exist_ok=True)
    subprocess.run([cli, '--quiet'] + args, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('--moments', type=int, default=12)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix='ordivex-interrupted-')
    try:
        source = os.path.join(work, 'src')
        build_source(source)
        failures = []
        for jobs in (1, 8):
            common = ['--depth', '2', '--jobs', str(jobs), source]
            reference = os.path.join(work, 'reference-%d' % jobs)
            started = time.monotonic()
            run(options.cli, common + [reference, 'Cat'])
            duration = time.monotonic() - started
            complete = snapshot(os.path.join(reference, 'Cat'))
            older = os.path.join(work, 'older-%d' % jobs)
            run(options.cli, ['--no-files'] + common + [older, 'Cat'])
            before_refresh = snapshot(os.path.join(older, 'Cat'))
            for refresh in (False, True):
                for sig in (signal.SIGINT, signal.SIGTERM):
                    interrupted = 0
                    for moment in range(options.moments):
                        dest = os.path.join(work, 'dest')
                        shutil.rmtree(dest, ignore_errors=True)
                        if refresh:
                            shutil.copytree(older, dest, symlinks=True)
                        else:
                            os.mkdir(dest)
                        delay = duration * (moment + 0.5) / options.moments
                        child = subprocess.Popen([options.cli, '--quiet'] + common + [dest, 'Cat'],
                                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                        time.sleep(delay)
                        child.send_signal(sig)
                        _, err = child.communicate()
                        case = 'jobs %d, %s, %s, %.3f s' % (
                            jobs, 'refresh' if refresh else 'fresh', sig.name, delay)
                        if child.returncode == -sig:
                            interrupted += 1
                        elif child.returncode != 0:
                            failures.append('%s: exit %d: %s' % (case, child.returncode, err.decode()))
                        if err and child.returncode == -sig:
                            failures.append('%s: said %r' % (case, err.decode()))
                        tree = snapshot(os.path.join(dest, 'Cat'))
                        for fault in tree_faults(tree, complete, before_refresh if refresh else {}):
                            failures.append('%s: %s' % (case, fault))
                    print('jobs %d, %s, %s: %d of %d runs interrupted' % (
                        jobs, 'refresh' if refresh else 'fresh', sig.name, interrupted, options.moments))
                    if interrupted == 0:
                        failures.append('jobs %d, %s: no run was interrupted' % (jobs, sig.name))
        return report(failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
