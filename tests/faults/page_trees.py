"""What the fault tests share about the trees they look at: their state as a
comparable snapshot, and what may be wrong in a page tree after a run that
was stopped or failed."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from readings_of_the_moment import without_readings  # noqa: E402

TEMPORARY = re.compile(rb'^\.ordivex-[0-9]+-[0-9]+\.tmp$')


def snapshot(root, with_times=False):
    """Relative path (bytes) -> what is there: ('file', bytes), ('link',
    target), ('folder',) or ('other',); with the mode and modification time
    when asked. Without them (for a page tree) folders are left out: an empty
    page folder that could not be made changes no page, and a later run
    makes it, and the volume record and the search page are taken without
    their readings of the moment. A root that is not there is empty."""
    found = {}
    root = os.fsencode(root)
    for here, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(here, name)
            info = os.lstat(path)
            if os.path.islink(path):
                what = ('link', os.readlink(path))
            elif os.path.isdir(path):
                what = ('folder',)
            elif os.path.isfile(path):
                with open(path, 'rb') as data:
                    what = ('file', data.read())
            else:
                what = ('other',)
            if with_times:
                what += (info.st_mode, info.st_mtime_ns)
            elif what[0] == 'file':
                what = ('file', without_readings(path, what[1]))
            elif what == ('folder',):
                continue
            found[os.path.relpath(path, root)] = what
    return found


def tree_faults(tree, complete, before, allowed=lambda path, data: False):
    """What is wrong in the page tree `tree`: a temporary left, or a file that
    is neither as a run left alone writes it (`complete`) nor as it was before
    the run (`before`), unless `allowed` says it may differ."""
    wrong = []
    for path, what in tree.items():
        if TEMPORARY.match(os.path.basename(path)):
            wrong.append('temporary left: %s' % path.decode(errors='replace'))
        elif what[0] != 'file' or what == complete.get(path) or what == before.get(path):
            continue
        elif allowed(path, what[1]):
            continue
        else:
            wrong.append('%s file: %s (%d bytes)' % ('empty' if not what[1] else 'cut or wrong',
                                                     path.decode(errors='replace'), len(what[1])))
    return wrong


def report(failures):
    """Prints the failures; the exit status of the test."""
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0
