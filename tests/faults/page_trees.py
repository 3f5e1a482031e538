"""What the fault tests share about the trees they look at: their state as a
comparable snapshot, and what may be wrong in a page tree after a run that
was stopped or failed."""

import os
import re
import sys

TEMPORARY = re.compile(rb'^\.ordivex-[0-9]+-[0-9]+\.tmp$')
# The volume record's readings of the moment: the date of the run and the
# volume's free space differ between two whole runs of the same listing.
# The search page shows them too.
READINGS_OF_THE_MOMENT = {
    b'/busca/registro.txt': re.compile(rb'^(data|livre) .*\n', re.M),
    b'/busca.html': re.compile(rb'^<span class="campo">(Livre|Gerada em): <bdi>[^<]*</bdi></span>\n', re.M),
}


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
                for ending, reading in READINGS_OF_THE_MOMENT.items():
                    if path.endswith(ending):
                        what = ('file', reading.sub(b'', what[1]))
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
