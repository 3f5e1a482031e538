#!/usr/bin/python3
"""The Windows build's messages on a console, under Wine: with the program on
a terminal (through `script`), Wine gives it a console whose code page is
437, which has neither "é" nor "Ω". Text written as bytes would come out in
that code page; written as characters, it reaches the terminal as they are.

    messages_on_a_console.py --windows-cli ordivex-cli.exe
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

WINDOWS_CLI = None
NAME = 'Férias Ωμέγα'


def on_a_terminal(*arguments):
    """Runs the program under Wine on a pseudo-terminal; what the terminal got."""
    command = ' '.join(shlex.quote(a) for a in ['wine', WINDOWS_CLI, *arguments])
    environment = dict(os.environ, LANG='C.UTF-8', LC_ALL='C.UTF-8')
    run = subprocess.run(['script', '-qec', command, '/dev/null'], capture_output=True,
                         stdin=subprocess.DEVNULL, timeout=120, env=environment)
    return run.returncode, run.stdout.decode('utf-8', errors='replace')


class MessagesOnAConsole(unittest.TestCase):

    def test_a_message_shows_the_name_as_it_is(self):
        status, shown = on_a_terminal('Z:\\nowhere\\' + NAME, 'Z:\\tmp', 'x')
        self.assertEqual(status, 2, shown)
        self.assertIn("ordivex-cli: cannot list 'Z:\\nowhere\\" + NAME + "': not an existing folder", shown)

    def test_the_top_page_is_shown_as_it_is_after_the_progress_line(self):
        with tempfile.TemporaryDirectory(prefix='ordivex-console-') as work:
            # Short paths: the console wraps its lines at 80 columns.
            (Path(work) / 'src' / 'ação').mkdir(parents=True)
            (Path(work) / 'out').mkdir()
            windows = 'Z:' + work.replace('/', '\\')
            status, shown = on_a_terminal('--depth', '1', windows + '\\src', windows + '\\out', NAME)
            self.assertEqual(status, 0, shown)
            self.assertIn(windows + '\\out\\' + NAME + '\\Lista.html', shown)
            self.assertTrue((Path(work) / 'out' / NAME / 'sub' / 'ação' / 'Lista.html').is_file())


def main():
    global WINDOWS_CLI
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--windows-cli', required=True)
    options, rest = parser.parse_known_args()
    WINDOWS_CLI = os.path.abspath(options.windows_cli)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
