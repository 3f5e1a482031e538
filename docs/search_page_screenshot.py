#!/usr/bin/python3
"""Writes docs/search-page.png: the search page of a small example listing,
with a query typed, as headless Chromium shows it.

    /usr/bin/python3 docs/search_page_screenshot.py --cli build/cli/ordivex-cli
"""

import argparse
import os
import shutil
import subprocess
import sys
from pathlib import Path

from selenium.webdriver.common.by import By

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent / 'tests' / 'browser'))
from headless_chromium import Browser  # noqa: E402
from search_pages import open_loaded  # noqa: E402

EXAMPLE = {
    'Fotos': {
        'Férias 2005': {'praia 001.jpg': 2_400_000, 'praia 002.jpg': 2_600_000,
                        'FÉRIAS na serra.mp4': 84_000_000},
        'Natal 2006': {'ceia.jpg': 1_900_000},
    },
    'Documentos': {
        'Relatório de férias.docx': 48_000,
        'Contratos': {'aluguel 2004.pdf': 310_000},
    },
    'Músicas': {'ferias de verão.mp3': 5_100_000},
    'leia-me.txt': 1_200,
}


def build(folder, tree):
    for name, content in tree.items():
        path = folder / name
        if isinstance(content, dict):
            path.mkdir()
            build(path, content)
        else:
            with open(path, 'wb') as file:
                file.truncate(content)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('--out', default=str(HERE / 'search-page.png'))
    options = parser.parse_args()
    # A fixed, short place: the page shows the source folder's whole path.
    work = Path('/tmp/exemplo')
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    try:
        source = work / 'backup'
        source.mkdir()
        build(source, EXAMPLE)
        (Path(work) / 'catálogos').mkdir()
        subprocess.run([options.cli, '--quiet', '--depth', '2', '--details', '--search',
                        str(source), str(Path(work) / 'catálogos'), 'backup'], check=True,
                       stdout=subprocess.DEVNULL)
        browser = Browser()
        try:
            driver = browser.driver
            driver.set_window_size(760, 420)
            open_loaded(driver, (Path(work) / 'catálogos' / 'backup' / 'busca.html').as_uri(), seconds=10)
            driver.find_element(By.ID, 'busca').send_keys('ferias')
            driver.save_screenshot(options.out)
        finally:
            browser.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
