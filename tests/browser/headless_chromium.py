"""A headless Chromium driven through chromedriver, set up the way this
machine needs it, with a hook that records any dialog a page tries to open."""

import os
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Runs before any page content: replaces the dialog functions by recorders, so
# a name that became script leaves a trace instead of a dialog.
HOOK_SCRIPT = """
window.__ordivexMarker = 'untouched';
window.__ordivexCalls = [];
for (const name of ['alert', 'confirm', 'prompt', 'print', 'open']) {
    window[name] = function () {
        window.__ordivexCalls.push(name + '(' + Array.from(arguments).join(',') + ')');
    };
}
"""

# What one page shows, read in one go. An entry's icon is an image, or on a
# page with details an element the style sheet draws it on; its name follows
# as text up to the end of the line (the <br>), with details as a space and
# the name isolated in a <bdi>, then the size and date.
READ_PAGE_SCRIPT = """
const entries = Array.from(document.querySelectorAll('img.ico, i.dir, i.arq')).map(icon => {
    let text = null, isolated = false, details = null;
    for (let node = icon.nextSibling; node && node.nodeName !== 'BR'; node = node.nextSibling) {
        if (node.nodeType === Node.TEXT_NODE) {
            text = (text || '') + node.nodeValue;
        } else if (node.nodeName === 'BDI' && details === null) {
            text = (text || '') + node.textContent;
            isolated = true;
        } else if (node.nodeName === 'SPAN' && node.className === 'det' && details === null) {
            details = node;
        } else {
            break;
        }
    }
    const a = icon.closest('a');
    let shown = a ? a.innerText : null;
    if (shown !== null && details !== null && shown.endsWith(details.innerText))
        shown = shown.slice(0, shown.length - details.innerText.length);
    const drawn = icon.tagName === 'IMG' ? null : getComputedStyle(icon).backgroundImage.match(/^url\\("(.*)"\\)$/);
    const box = icon.getBoundingClientRect();
    return {
        tag: icon.tagName,
        text: text,
        isolated: isolated,
        details: details ? details.textContent : null,
        shown: shown,
        src: icon.tagName === 'IMG' ? icon.src : (drawn ? drawn[1] : null),
        complete: icon.tagName === 'IMG' ? icon.complete : null,
        width: icon.tagName === 'IMG' ? icon.naturalWidth : box.width,
        height: icon.tagName === 'IMG' ? icon.naturalHeight : box.height,
        hrefAttribute: a ? a.getAttribute('href') : null,
        href: a ? a.href : null,
    };
});
const elements = Array.from(document.querySelectorAll('*')).map(e => ({
    tag: e.tagName,
    attributes: Array.from(e.attributes).map(at => at.name),
}));
const h2 = document.querySelector('h2');
return {
    url: document.URL,
    heading: h2 ? h2.textContent : null,
    fontSize: getComputedStyle(document.body).fontSize,
    entries: entries,
    elements: elements,
    marker: window.__ordivexMarker,
    calls: window.__ordivexCalls,
};
"""


def find_program(variable, names):
    chosen = os.environ.get(variable)
    if chosen:
        return chosen
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError('none of %s found on PATH; set %s' % (', '.join(names), variable))


class Browser:
    """One headless Chromium with a fresh profile, removed afterwards."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='ordivex-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = find_program('ORDIVEX_CHROMIUM', ['chromium', 'chromium-browser'])
        for flag in ['--headless', '--disable-gpu', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--user-data-dir=' + self.profile]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')  # Chromium refuses to start as root without it
        service = Service(executable_path=find_program('ORDIVEX_CHROMEDRIVER', ['chromedriver']))
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(30)
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': HOOK_SCRIPT})

    def open(self, url):
        self.driver.get(url)
        return self.driver.execute_script(READ_PAGE_SCRIPT)

    def close(self):
        try:
            self.driver.quit()
        finally:
            # Chromium's last child processes may still write to the profile
            # for a moment after quit() returns.
            for _ in range(10):
                shutil.rmtree(self.profile, ignore_errors=True)
                if not os.path.exists(self.profile):
                    break
                time.sleep(0.2)


