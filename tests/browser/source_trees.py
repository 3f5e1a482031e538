"""What the browser tests share about the trees they list: building one on
disk, listing it, a name as a reader sees it, and the file a page's URL names."""

import os
import subprocess
import urllib.parse
from pathlib import Path


def build_tree(folder, tree, file_bytes=b'some bytes\n'):
    """Makes `tree` (name -> None for a file, or a sub-tree) below `folder`;
    names are str or bytes, as the file system takes them."""
    for name, content in tree.items():
        path = os.path.join(folder, os.fsencode(name))
        if content is None:
            Path(os.fsdecode(path)).write_bytes(file_bytes)
        else:
            os.mkdir(path)
            build_tree(path, content, file_bytes)


def list_tree(arguments):
    """Runs ordivex-cli (or anything that lists) with `arguments`; a failure
    stops the test with its status and message."""
    run = subprocess.run(arguments, capture_output=True, timeout=60)
    if run.returncode != 0:
        raise AssertionError('ordivex-cli failed (%d): %s'
                             % (run.returncode, run.stderr.decode(errors='replace')))
    return run


def shown(name):
    """A name as a reader should see it: UTF-8 read as such, any other byte
    from 0x80 up as the replacement character."""
    return name.decode('utf-8', errors='replace')


def url_path(url):
    """The file a file:// URL names, as bytes, without its fragment."""
    parts = urllib.parse.urlsplit(url)
    return urllib.parse.unquote_to_bytes(parts.path)
