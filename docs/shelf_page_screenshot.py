#!/usr/bin/python3
"""Writes docs/shelf-page.png: the shelf of two small example volumes (an
ext4 and a FAT image with their labels, on loop devices, so it needs root),
with a query typed, as headless Chromium shows it.

    sudo /usr/bin/python3 docs/shelf_page_screenshot.py --cli build/cli/ordivex-cli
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
from test_shelf import Volumes, build_tree  # noqa: E402

FOTOS = {
    'Férias 2005': {'praia 001.jpg': None, 'praia 002.jpg': None, 'serra.mp4': None},
    'Natal 2006': {'ceia.jpg': None},
}
# FAT through fusefat takes plain ASCII names only.
DOCUMENTOS = {
    'Relatorios': {'viagem a praia.docx': None, 'orcamento.xlsx': None},
    'leia.txt': None,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    parser.add_argument('--out', default=str(HERE / 'shelf-page.png'))
    options = parser.parse_args()
    # A fixed, short place: the table shows each source's whole path.
    work = Path('/tmp/estante')
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    volumes = Volumes(str(work))
    try:
        build_tree(volumes.ext4['path'], FOTOS)
        build_tree(volumes.fat['path'], DOCUMENTOS)
        os.sync()
        catalogues = work / 'catálogos'
        catalogues.mkdir()
        for volume, name in [(volumes.ext4, 'Fotos'), (volumes.fat, 'Documentos')]:
            subprocess.run([options.cli, '--quiet', '--depth', '1', '--search', '--shelf',
                            volume['path'], str(catalogues), name], check=True, stdout=subprocess.DEVNULL)
        volumes.close()
        browser = Browser()
        try:
            driver = browser.driver
            driver.set_window_size(1000, 360)
            open_loaded(driver, (catalogues / 'Estante.html').as_uri(), seconds=10)
            driver.find_element(By.ID, 'busca').send_keys('praia')
            driver.save_screenshot(options.out)
        finally:
            browser.close()
    finally:
        volumes.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
