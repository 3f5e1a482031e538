"""What the browser tests share about the trees they list: building one on
disk, listing it, a name as a reader sees it, the file a page's URL names,
and the names and paths the Windows build meets under Wine."""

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


# What Windows refuses in a name.
WINDOWS_FORBIDDEN = set('\\/:*?"<>|')


def windows_legal(tree, dot_and_space_ends=False):
    """The tree without the names Windows cannot hold: bytes that are not
    UTF-8, its forbidden characters and controls, and unless kept, a dot or a
    space at the end, which most programs there refuse too."""
    legal = {}
    for name, content in tree.items():
        if (isinstance(name, bytes) or WINDOWS_FORBIDDEN & set(name) or any(ord(c) < 32 for c in name)
                or (not dot_and_space_ends and name[-1] in '. ')):
            continue
        legal[name] = None if content is None else windows_legal(content, dot_and_space_ends)
    return legal


def windows_path(path):
    """A path of this machine as the Windows build reaches it under Wine."""
    return 'Z:' + os.fsdecode(path).replace('/', '\\')
