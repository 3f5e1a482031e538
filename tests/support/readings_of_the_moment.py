"""What of a listing differs between two runs of it by its nature: the volume's
readings of the moment (the date of the run, the volume's free space), in the
volume record and on the search page. Tests that compare two runs' files
compare them without these."""

import re

READINGS = {
    'busca/registro.txt': re.compile(rb'^(data|livre) .*\n', re.M),
    'busca.html': re.compile(rb'^<span class="campo">(Livre|Gerada em): <bdi>[^<]*</bdi></span>\n', re.M),
}


def without_readings(path, content):
    """`content` of the file at `path` (relative to its page folder or any
    folder above it; str or bytes, either separator) without the readings."""
    if isinstance(path, bytes):
        path = path.decode('utf-8', errors='replace')
    path = path.replace('\\', '/')
    for ending, reading in READINGS.items():
        if path == ending or path.endswith('/' + ending):
            return reading.sub(b'', content)
    return content
