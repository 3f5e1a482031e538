"""What the browser tests do on a search page (busca.html or Estante.html):
open it and wait for its data, and type a query as a reader does."""

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def open_loaded(driver, url, seconds=30):
    """Opens the page and waits until it has read its data; returns how the
    page says the reading went ("sim", or "falhou")."""
    driver.get(url)
    WebDriverWait(driver, seconds).until(
        lambda d: d.execute_script('return document.documentElement.dataset.carregado'))
    return driver.execute_script('return document.documentElement.dataset.carregado')


def type_query(driver, text, read_script, seconds=30):
    """Types `text` into the emptied search box and waits, as a reader does,
    until the page has answered it whole (the page loads what a query needs
    as it goes); returns what `read_script` reads."""
    field = driver.find_element(By.ID, 'busca')
    driver.execute_script('arguments[0].value = ""', field)
    field.send_keys(text)
    WebDriverWait(driver, seconds).until(lambda d: d.execute_script(
        'return document.documentElement.dataset.respondida === document.getElementById("busca").value'))
    return driver.execute_script(read_script)
