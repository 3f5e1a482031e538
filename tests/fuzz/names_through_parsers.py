"""The fuzz targets' corpora of names, as a reader meets them: each name (that
a file system takes) becomes a folder of a real source tree listed with
--depth 1 --search; the top page is read with Python's HTML parser and its
links with its URL decoder, the search data with its JSON decoder. Every
name reads back as the name a reader should see, and every link leads to the
exact bytes of its name."""

import argparse
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse


def shown(name):
    """A name as the pages show it: UTF-8 characters, with each byte that is
    not part of one (which surrogateescape keeps apart, one per byte), and
    each C1 control, as U+FFFD."""
    return ''.join('\ufffd' if 0xDC80 <= ord(c) <= 0xDCFF or 0x80 <= ord(c) <= 0x9F else c
                   for c in name.decode('utf-8', errors='surrogateescape'))


class Page(html.parser.HTMLParser):
    """The links of a page, each with the name it shows: the text between
    its icon and the line break, less the one space after the icon."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.href = None
        self.text = None

    def handle_starttag(self, tag, attrs):
        if tag == 'a':
            self.href = dict(attrs)['href']
        elif tag == 'img' and self.href is not None:
            self.text = ''
        elif tag == 'br' and self.text is not None:
            self.links.append((self.href, self.text[1:]))
            self.href = self.text = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


def names_of(corpora):
    names = set()
    for corpus in corpora:
        for entry in sorted(os.listdir(corpus)):
            with open(os.path.join(corpus, entry), 'rb') as data:
                name = data.read()
            if name and b'/' not in name and b'\0' not in name and name not in (b'.', b'..') \
                    and len(name) <= 255:
                names.add(name)
    return sorted(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('corpora', nargs='+')
    options = parser.parse_args()
    names = names_of(options.corpora)
    failures = []
    with tempfile.TemporaryDirectory(prefix='ordivex-names-') as work:
        source = os.path.join(os.fsencode(work), b'src')
        os.mkdir(source)
        for name in names:
            os.mkdir(os.path.join(source, name))
        os.mkdir(os.path.join(work, 'dest'))
        subprocess.run([options.cli, '--quiet', '--depth', '1', '--search', source,
                        os.path.join(work, 'dest'), 'Cat'], check=True, stdout=subprocess.DEVNULL)
        top = os.path.join(work, 'dest', 'Cat')
        page = Page()
        with open(os.path.join(top, 'Lista.html'), 'rb') as data:
            page.feed(data.read().decode('ascii'))
        links = {urllib.parse.unquote_to_bytes(href): text for href, text in page.links}
        search_names = []
        search_links = []
        with open(os.path.join(top, 'busca', 'dados-0001.js'), 'rb') as data:
            script = data.read().decode('ascii')
        decoder = json.JSONDecoder()
        for call in re.finditer(r'ordivexBusca\.(pasta|itens)\(\d+,', script):
            value, end = decoder.raw_decode(script, call.end())
            if call.group(1) == 'itens':
                search_names += value
            else:
                link, _ = decoder.raw_decode(script, end + 1)
                search_links.append(urllib.parse.unquote_to_bytes(link))
        for name in names:
            target = b'sub/' + name + b'/Lista.html'
            if target not in links:
                failures.append('no link leads to %r' % name)
            elif links[target] != shown(name):
                failures.append('%r reads as %r' % (name, links[target]))
            if shown(name) not in search_names:
                failures.append('%r is not in the search data as %r' % (name, shown(name)))
            if target not in search_links:
                failures.append('the search data does not link to %r' % name)
    print('%d names read back through the HTML, URL and JSON decoders' % len(names))
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
