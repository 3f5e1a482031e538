"""What of a listing differs between two runs of it by its nature: the volume's
readings of the moment (the date of the run, the volume's free space), in the
volume record, on the search page and in each listing's row on the shelf page.
Tests that compare two runs' files compare them without these."""

import re

# Each reading, and what is kept of what it matches.
READINGS = {
    'busca/registro.txt': (re.compile(rb'^(data|livre) .*\n', re.M), b''),
    'busca.html': (re.compile(rb'^<span class="campo">(Livre|Gerada em): <bdi>[^<]*</bdi></span>\n', re.M), b''),
    # A row's cells: the listing, volume, UUID, file system, size, free space,
    # source, date, ...; the free space and the date go.
    'Estante.html': (re.compile(rb'^(<tr><td><a .*?</td>(?:<td[^>]*>[^<]*</td>){4})<td class="num">[^<]*</td>'
                                rb'(<td>[^<]*</td>)<td>[^<]*</td>', re.M), rb'\1\2'),
}


def without_readings(path, content):
    """`content` of the file at `path` (relative to its page folder or any
    folder above it; str or bytes, either separator) without the readings."""
    if isinstance(path, bytes):
        path = path.decode('utf-8', errors='replace')
    path = path.replace('\\', '/')
    for ending, (reading, kept) in READINGS.items():
        if path == ending or path.endswith('/' + ending):
            return reading.sub(kept, content)
    return content
