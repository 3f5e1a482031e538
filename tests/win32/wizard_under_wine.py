#!/usr/bin/python3
"""The Windows wizard as a user meets it: ordivex.exe under Wine, on an X
server of the test's own (Xvfb), driven with real input events (xdotool).

One run at 100% goes the whole way: the source picked in the real folder
dialog, page 2 filled, letters typed on a check box that must press nothing,
a destination inside the source refused, a run into a destination that has
vanished (the error box shows the file-creation message and the program goes
on), a run that reaches page 3, the shell hand-offs (by a click and by
Alt+letter, a letter alone pressing nothing), a new listing, and the way
out. The page tree must be byte-identical to ordivex-cli.exe's for the same
tree. A run at 150% shows page 1; one at 200% goes to page 3 again, through
a run long enough to click and type during it. Every page is photographed
at 100% and 200%. The options
dialog ("Mais opções...") is photographed at 100% and 200% too: the run at
100% takes every option and must match ordivex-cli.exe --details --search
--archives --exclude-system --export csv;
the run at 200% finds them remembered in the registry, with the destination
dialog opening where the last listing went. Started on a folder, as
Explorer's context menu starts it (a folder with its trailing backslash, a
drive as "%1" hands it over: R:"), page 1 shows that folder and goes on at
once; a path that is no folder shows page 1 empty, with no message; a
damaged registry shows no option.

The program writes what it shows, what it would hand the shell and when
what it shows is ready for input to the file named by ORDIVEX_TEST_LOG; the
clicks use the page positions it reports, and each step waits for the state
it needs there, never for a fixed while.
Exits 77 (skipped) where Wine, Xvfb, xdotool or ImageMagick's import or
compare is missing.
"""
import argparse
import getpass
import ntpath
import os
import shutil
import signal
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from readings_of_the_moment import without_readings  # noqa: E402

SKIPPED = 77
PAGE1 = "ORDIVEX - Seleção do diretório a ser listado"
PAGE2 = "ORDIVEX - Configuração da listagem a ser gerada"
PAGE3 = "ORDIVEX - Geração e visualização da listagem"
OPTIONS = "ORDIVEX - Mais opções"
# The options dialog: its client size, its two boxes and its buttons.
OPTIONS_SIZE = (320, 217)
OPTION_BOXES = [(24 + 6, 56 + 24 * row + 7) for row in range(5)]
OPTIONS_OK = (124 + 47, 190 + 12)
OPTIONS_CANCEL = (219 + 47, 190 + 12)
ALL_OPTIONS = "Opções: tamanhos e datas, busca, compactados, sem pastas do sistema, CSV."
MAIS_OPCOES = (320 + 60, 211 + 12)
DESTINATION = "ordivex-destino ação Ελλάδα"
DESKTOP_SIZE = "1280x1024"
# How long a step may take before it counts as failed; a step ends as soon as
# the state it waits for is there. A listing run may take longer on a busy
# machine.
WAIT_SECONDS = 60
RUN_SECONDS = 300
POLL_SECONDS = 0.05
KEY_DELAY_MS = 80
SCREENSHOT_ATTEMPTS = 20

# The tree to list: accents, a script beyond Latin, an apostrophe, an
# ampersand, and two levels of sub-folders.
SOURCE_FILES = {
    "Férias 2005/praia.jpg": b"jpeg",
    "Férias 2005/dia 2/mar.jpg": b"sea",
    "日本/東京.txt": b"tokyo",
    "ação.txt": b"acao",
    "it's & more.txt": b"quote",
    "docs/a/b/deep.txt": b"deep",
    "Thumbs.db": b"thumbs",
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Wine:
    """A Wine prefix of the test's own, with its desktop in a folder of ours."""

    def __init__(self, work):
        self.work = work
        self.prefix = os.path.join(work, "prefix")
        self.home = os.path.join(work, "home")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, HOME=self.home, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        self.env.pop("DISPLAY", None)

    def make(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.home)
        subprocess.run(["wineboot", "-i"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait()
        user = getpass.getuser()
        self.desktop = os.path.realpath(os.path.join(self.prefix, "drive_c", "users", user, "Desktop"))
        self.desktop_windows = "C:\\users\\%s\\Desktop" % user
        os.makedirs(self.desktop, exist_ok=True)

    def set_dpi(self, dpi):
        subprocess.run(["wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait()

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.env)


class Display:
    def __init__(self):
        self.process = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", DESKTOP_SIZE + "x24",
                                         "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.name = ":" + self.process.stdout.readline().decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


class Wizard:
    """One run of ordivex.exe on the display, in a Wine virtual desktop.

    Every step waits for the state it needs, as the program reports it in
    its test log: a page shown and drawn ("shown", then "idle" once nothing
    is left to draw or handle), a control's new state ("changed"), a dialog
    or box ready for input, a folder selected in the dialog. A wait that
    runs out, or a program that ends meanwhile, fails the check that says
    what was awaited."""

    def __init__(self, wine, display, exe, log, arguments=()):
        self.wine, self.display, self.log = wine, display, log
        if os.path.exists(log):
            os.remove(log)
        env = dict(wine.env, DISPLAY=display.name, ORDIVEX_TEST_LOG=windows_path(log))
        self.env = env
        program = exe if exe == "cmd" else windows_path(exe)
        self.process = subprocess.Popen(
            ["wine", "explorer", "/desktop=ordivex," + DESKTOP_SIZE, program] + list(arguments), env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.origin, self.scale = None, 1.0

    def lines(self):
        try:
            with open(self.log, encoding="utf-8") as f:
                # A line still being written has no end yet.
                return [line[:-1].split("\t") for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []

    def mark(self):
        """Where the log stands: waits after an action look only past it."""
        return len(self.lines())

    def wait_index(self, what, predicate, since=0, timeout=WAIT_SECONDS):
        """The index of the first line from `since` on that satisfies
        `predicate`, or None once `timeout` has passed; the test ends here
        when the program has ended."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for index in range(since, len(lines)):
                if predicate(lines[index]):
                    return index
            if self.process.poll() is not None:
                # Nothing after this could pass.
                check(False, "the program ended while waiting for %s; its log ends %r" % (what, lines[-4:]))
                raise SystemExit(1)
            if time.monotonic() > deadline:
                check(False, "no %s within %d s; the log ends %r" % (what, timeout, lines[-4:]))
                return None
            time.sleep(POLL_SECONDS)

    def wait_for(self, what, predicate, since=0, timeout=WAIT_SECONDS):
        index = self.wait_index(what, predicate, since, timeout)
        return None if index is None else self.lines()[index]

    def wait_idle(self, what, since):
        """Everything up to `since` handled and drawn."""
        return self.wait_index(what + " (the program idle)", lambda l: l == ["idle"], since) is not None

    def wait_for_change(self, control, state, since):
        return self.wait_for("%s to read %r" % (control, state),
                             lambda l: l[0] == "changed" and l[1:] == [control, state], since)

    def count(self, predicate, since=0):
        return len([line for line in self.lines()[since:] if predicate(line)])

    def wait_for_page(self, caption, since=0, timeout=WAIT_SECONDS):
        index = self.wait_index(caption, lambda l: l[:2] == ["shown", caption], since, timeout)
        if index is None:
            # Nothing after this can be checked: the run ends here, failed.
            self.finish(timeout=5)
            print("%d check(s) failed" % len(failures))
            raise SystemExit(1)
        line = self.lines()[index]
        x, y = line[2].split(",")
        self.origin = (int(x), int(y))
        self.scale = int(line[3]) / 96.0
        self.wait_idle(caption + " drawn", index + 1)
        return line

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True)

    def point(self, x, y):
        """The pointer to (x, y) in page pixels at 100%."""
        self.xdotool("mousemove", "--sync", self.origin[0] + round(x * self.scale),
                     self.origin[1] + round(y * self.scale))

    def click(self, x, y):
        self.point(x, y)
        self.xdotool("click", 1)

    def keys(self, *names):
        self.xdotool("key", "--delay", KEY_DELAY_MS, *names)

    def type(self, text):
        self.xdotool("type", "--delay", KEY_DELAY_MS, text)

    def pick_folder(self, x, y, name):
        """Clicks the button that opens the folder dialog and picks `name`,
        a folder on the desktop, by typing its name into the folder tree."""
        since = self.mark()
        self.click(x, y)
        line = self.wait_for("the folder dialog", lambda l: l[0] == "folder-dialog", since)
        if line is not None:
            check(line[1:3] == ["Selecione um diretório", "0x0201"], "folder dialog caption and flags: %r" % line)
        self.wait_for("the folder dialog to take input", lambda l: l == ["folder-dialog-ready"], since)
        # The dialog opens with the focus on OK; the folder tree comes before
        # it, and typing there selects the folder whose name starts so.
        typed = self.mark()
        self.keys("shift+Tab")
        self.type(name)
        self.wait_for(name + " selected in the folder dialog",
                      lambda l: l[0] == "folder-selected" and ntpath.basename(l[1]).startswith(name), typed)
        self.keys("Return")
        index = self.wait_index(name + " chosen", lambda l: l[0] == "folder-chosen", typed)
        if index is None:
            return None
        self.wait_idle("the page after the folder dialog", index + 1)
        return self.lines()[index][1]

    def answer_box(self, what, since):
        """Presses OK on the message box the program showed after `since`."""
        self.wait_for(what + " to take input", lambda l: l == ["error-ready"], since)
        self.keys("Return")
        self.wait_for(what + " to close", lambda l: l == ["error-closed"], since)

    def choose_options(self, boxes, confirm, shot=None, shot_before=None):
        """Opens "Mais opções..." on page 2, clicks `boxes`, photographs the
        dialog before or after and confirms or cancels; the page's origin is
        kept. Returns the program's account of the answer."""
        page, scale = self.origin, self.scale
        since = self.mark()
        self.click(*MAIS_OPCOES)
        self.wait_for_page(OPTIONS, since)
        if shot_before:
            self.screenshot(shot_before, *OPTIONS_SIZE)
        for box in boxes:
            clicked = self.mark()
            self.click(*OPTION_BOXES[box])
            self.wait_idle("the options dialog after a click", clicked)
        if shot:
            self.screenshot(shot, *OPTIONS_SIZE)
        self.click(*(OPTIONS_OK if confirm else OPTIONS_CANCEL))
        index = self.wait_index("the options answered", lambda l: l[0] == "options", since)
        self.origin, self.scale = page, scale
        if index is None:
            return None
        self.wait_idle("page 2 after the options", index + 1)
        return self.lines()[index]

    def last_dialog_start(self):
        found = [l for l in self.lines() if l[0] == "folder-dialog"]
        return found[-1][3] if found and len(found[-1]) > 3 else None

    def drag_caption(self, dx, dy):
        """Drags the page by its caption; returns where its client area lies now."""
        x = self.origin[0] + round(150 * self.scale)
        y = self.origin[1] - round(10 * self.scale)
        since = self.mark()
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("mousedown", 1)
        for step in range(1, 6):
            self.xdotool("mousemove", "--sync", x + dx * step // 5, y + dy * step // 5)
        self.xdotool("mouseup", 1)
        line = self.wait_for("the page to be moved", lambda l: l[0] == "moved", since)
        if line is not None:
            left, top = line[1].split(",")
            moved = (int(left), int(top))
            check(moved == (self.origin[0] + dx, self.origin[1] + dy),
                  "the page follows its caption by %d,%d: from %r to %r" % (dx, dy, self.origin, moved))
            self.origin = moved
        return self.origin

    def screenshot(self, path, width, height, settled=True):
        """The page, frame included, from the whole screen; by default once
        two shots in a row are the same, so what was drawn has reached the
        screen."""
        margin = round(8 * self.scale)
        caption = round(30 * self.scale)
        box = "%dx%d+%d+%d" % (round(width * self.scale) + 2 * margin, round(height * self.scale) + caption + margin,
                               max(self.origin[0] - margin, 0), max(self.origin[1] - caption, 0))
        previous = None
        for attempt in range(SCREENSHOT_ATTEMPTS):
            shot = "%s.%d.png" % (path, attempt)
            subprocess.run(["import", "-display", self.display.name, "-window", "root", "-crop", box, "+repage",
                            shot], check=True)
            same = previous is not None and subprocess.run(
                ["compare", "-metric", "AE", previous, shot, "null:"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0
            if previous is not None:
                os.remove(previous)
            if same or not settled:
                os.replace(shot, path)
                print("screenshot " + path, flush=True)
                return
            previous = shot
        os.replace(previous, path)
        check(False, "the screen kept changing: no two shots in a row alike for " + path)

    def finish(self, timeout=20):
        try:
            self.process.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
            return False


def files_under(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = without_readings(os.path.relpath(path, root), f.read())
    return found


def make_source(desktop):
    source = os.path.join(desktop, "ordivex-fonte")
    for relative, data in SOURCE_FILES.items():
        path = os.path.join(source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    # An archive, which the archives option lists as a folder.
    with zipfile.ZipFile(os.path.join(source, "fotos.zip"), "w") as archive:
        archive.writestr("2006/festa.jpg", b"party")
    return source


def full_run(wine, display, args, shots):
    """At 100%: every step of the flow, the failure and the comparison."""
    desktop = wine.desktop
    make_source(desktop)
    # Reached by its first letters in the folder tree; the rest is beyond
    # any code page, so it lists and shows right only through the wide API.
    destination = os.path.join(desktop, DESTINATION)
    vanishing = os.path.join(desktop, "ordivex-sumiu")
    os.makedirs(destination)
    os.makedirs(vanishing)

    wizard = Wizard(wine, display, args.wizard, os.path.join(args.work, "log-100.txt"))
    wizard.wait_for_page(PAGE1)
    wizard.screenshot(os.path.join(shots, "page1-100.png"), 501, 340)
    # Moved by its caption, the page keeps its new place when shown again.
    moved = wizard.drag_caption(60, 40)

    source = wizard.pick_folder(365 + 47, 262 + 12, "ordivex-fonte")
    check(source == wine.desktop_windows + "\\ordivex-fonte", "source as the dialog gives it: %r" % source)
    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)  # Continuar
    wizard.wait_for_page(PAGE2, since)

    since = wizard.mark()
    wizard.type("Fotos")  # the focus is on the name
    wizard.wait_for_change("eNome", "Fotos", since)
    since = wizard.mark()
    wizard.click(56 + 6, 249 + 6)  # Adentrar em sub-diretórios, which takes the focus
    wizard.wait_for_change("cSub", "1", since)
    # Letters alone on a check box press nothing ("Viagem" once pressed
    # S&air on its "a"); the keys after them show they were handled.
    since = wizard.mark()
    wizard.type("Viagem")
    wizard.keys("Tab", "Up", "Up")  # on to the depth box, two levels
    wizard.wait_for_change("c22", "2", since)
    # What a pressed button or a letter taken by a control would have left.
    meanwhile = [l for l in wizard.lines()[since:] if l[0] in ("shown", "folder-dialog", "run-started", "shell")
                 or l[:2] in (["changed", "eNome"], ["changed", "cSub"], ["changed", "cArquivos"])]
    check(meanwhile == [], "letters typed on a check box change nothing: %r" % meanwhile)

    # A destination inside the source is refused before anything is written.
    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-fonte")
    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)
    refusal = wizard.wait_for("the refusal", lambda l: l[0] == "error", since)
    if refusal is not None:
        check(refusal[1].startswith("O diretório da listagem não pode ser o diretório listado"),
              "the refusal, in the wizard's words: %r" % refusal[1])
    wizard.answer_box("the refusal", since)
    check(not os.path.exists(os.path.join(desktop, "ordivex-fonte", "Fotos")), "nothing written into the source")

    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-sumiu")
    wizard.screenshot(os.path.join(shots, "page2-100.png"), 501, 337)

    # The destination goes away before the run, as a removed drive would.
    shutil.rmtree(vanishing)
    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)
    error = wizard.wait_for("the error box", lambda l: l[0] == "error", since, RUN_SECONDS)
    if error is not None:
        check(error[1].startswith("Cannot create file ") and "ordivex-sumiu\\Fotos\\" in error[1]
              and error[1].endswith("."), "the file-creation message: %r" % error[1])
    if wizard.wait_for("the error box to take input", lambda l: l == ["error-ready"], since):
        wizard.screenshot(os.path.join(shots, "error-100.png"), 501, 337)
    wizard.answer_box("the error box", since)

    # The program goes on: the same page runs again into a real folder.
    chosen = wizard.pick_folder(413 + 13, 178 + 11, "ordivex-destino")
    check(chosen == wine.desktop_windows + "\\" + DESTINATION, "destination as the dialog gives it: %r" % chosen)
    # A run refused or failed leaves nothing to remember.
    check(wizard.last_dialog_start() == "", "the destination dialog opens where it always does before a listing")
    # Both options: cancelled first, then ticked and kept.
    line = wizard.choose_options([0], confirm=False)
    check(line is not None and line[1:] == ["cancel", ""], "the options cancelled change nothing: %r" % line)
    line = wizard.choose_options([0, 1, 2, 3, 4], confirm=True, shot=os.path.join(shots, "options-100.png"))
    check(line is not None and line[1:] == ["ok", ALL_OPTIONS], "every option kept: %r" % line)
    wizard.screenshot(os.path.join(shots, "page2-options-100.png"), 501, 337)
    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)
    wizard.wait_for_page(PAGE3, since, RUN_SECONDS)
    wizard.screenshot(os.path.join(shots, "page3-100.png"), 501, 337)

    page_folder = wine.desktop_windows + "\\" + DESTINATION + "\\Fotos"
    is_shell = lambda l: l[0] == "shell"
    since = wizard.mark()
    wizard.click(36 + 44, 262 + 12)  # Visualizar
    wizard.wait_for("the page handed to the shell", is_shell, since)
    # Here too a letter alone presses nothing, and with Alt it does.
    wizard.type("e")
    wizard.keys("alt+e")  # Explorar local
    wizard.wait_index("the folder handed to the shell", lambda l: is_shell(l) and wizard.count(is_shell, since) >= 2,
                      since)

    since = wizard.mark()
    wizard.click(280 + 59, 310 + 12)  # Nova listagem
    again = wizard.wait_for_page(PAGE1, since)
    # Every key and click before it has been handled by now.
    shell = [l[1:] for l in wizard.lines() if is_shell(l)]
    check(shell == [["open", page_folder + "\\Lista.html", "5"], ["(default)", page_folder, "1"]],
          "the shell hand-offs: %r" % shell)
    check(again[2] == "%d,%d" % moved, "page 1 shows again where it was moved to: %s, not %d,%d" % ((again[2],) + moved))
    wizard.screenshot(os.path.join(shots, "page1-again-100.png"), 501, 340)
    wizard.click(399 + 47, 310 + 12)  # Sair
    check(wizard.finish(), "Sair on page 1 ends the program")

    # The same listing by the batch command, into a folder of its own.
    by_cli = os.path.join(desktop, "ordivex-cli")
    os.makedirs(by_cli)
    subprocess.run(["wine", windows_path(args.cli), "--quiet", "--depth", "2", "--details", "--search",
                    "--archives", "--exclude-system", "--export", "csv", source or "",
                    wine.desktop_windows + "\\ordivex-cli", "Fotos"], env=wine.env, check=True,
                   stdout=subprocess.DEVNULL)
    made = files_under(os.path.join(destination, "Fotos"))
    expected = files_under(os.path.join(by_cli, "Fotos"))
    check(len(made) > 0 and sorted(made) == sorted(expected), "the same files as ordivex-cli.exe: %r against %r"
          % (sorted(made), sorted(expected)))
    for name in sorted(set(made) & set(expected)):
        check(made[name] == expected[name], "byte-identical to ordivex-cli.exe: " + name)
    check(any("dia 2" in name for name in made), "sub-folders two levels down have pages")
    check("busca.html" in made and "listagem.csv" in made, "the search page and the export were made")
    check(b"Thumbs.db" not in made.get("Lista.html", b"Thumbs.db"), "the system file left out")

    remembered = registry(wine, "HKCU\\Software\\Ordivex")
    check(remembered.get("lastDestination") == ("REG_SZ", wine.desktop_windows + "\\" + DESTINATION),
          "the last destination remembered: %r" % remembered)
    options = registry(wine, "HKCU\\Software\\Ordivex\\options")
    check(options == {name: ("REG_SZ", "true")
                      for name in ("details", "search", "archives", "exclude-system", "export-csv")},
          "the options remembered: %r" % options)


def registry(wine, key):
    """The values of one registry key (not of its sub-keys), by name:
    (type, data), or None when the key does not exist. Read through an
    export, which is UTF-16 whatever the console's code page."""
    exported = os.path.join(wine.prefix, "drive_c", "ordivex-key.reg")
    if os.path.exists(exported):
        os.remove(exported)
    result = subprocess.run(["wine", "reg", "export", key, "C:\\ordivex-key.reg", "/y"], env=wine.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=wine.env)
    if result.returncode != 0 or not os.path.exists(exported):
        return None
    with open(exported, "rb") as f:
        text = f.read().decode("utf-16")
    os.remove(exported)
    values, current = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            current = line.strip()[1:-1]
            continue
        if current is None or current.lower() != key.replace("HKCU", "HKEY_CURRENT_USER").lower() or "=" not in line:
            continue
        name, data = line.split("=", 1)
        name = "" if name == "@" else name.strip('"').replace("\\\\", "\\")
        if data.startswith('"'):
            values[name] = ("REG_SZ", data[1:-1].replace('\\"', '"').replace("\\\\", "\\"))
        elif data.startswith("dword:"):
            values[name] = ("REG_DWORD", int(data[6:], 16))
        else:
            values[name] = ("other", data)
    return values


def set_registry(wine, key, values):
    """Sets values of one registry key, {name: (type, data)}, through an
    import, which is UTF-16 whatever the console's code page."""
    lines = ["Windows Registry Editor Version 5.00", "", "[%s]" % key.replace("HKCU", "HKEY_CURRENT_USER")]
    for name, (kind, data) in values.items():
        if kind == "REG_DWORD":
            value = "dword:%08x" % int(data)
        else:
            value = '"%s"' % str(data).replace("\\", "\\\\").replace('"', '\\"')
        lines.append('"%s"=%s' % (name, value))
    imported = os.path.join(wine.prefix, "drive_c", "ordivex-set.reg")
    with open(imported, "w", encoding="utf-16", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["wine", "reg", "import", "C:\\ordivex-set.reg"], env=wine.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=wine.env)
    os.remove(imported)


def started_on_folder_run(wine, display, args, shots):
    """Started as Explorer's context menu starts it: on a folder with its
    trailing backslash, on a drive as "%1" quotes it, and on no folder."""
    source = wine.desktop_windows + "\\ordivex-fonte"
    # A drive of the prefix's own, R:, on the source folder.
    drive = os.path.join(wine.prefix, "dosdevices", "r:")
    if not os.path.lexists(drive):
        os.symlink(os.path.join(wine.desktop, "ordivex-fonte"), drive)
    # "%1" of a drive gives "R:\": the backslash escapes the closing quote,
    # so the program's arguments read R:". A batch file hands the line over
    # as it stands.
    batch = os.path.join(args.work, "drive.bat")
    with open(batch, "w", newline="\r\n") as f:
        f.write('"%s" "R:\\"\n' % windows_path(args.wizard))
    # What a damaged or foreign registry holds: the wrong types, a text that
    # is no flag, a folder that is gone. Page 2 must show no option, and the
    # destination dialog open where it does by default.
    good = registry(wine, "HKCU\\Software\\Ordivex\\options") or {}
    last = registry(wine, "HKCU\\Software\\Ordivex") or {}
    set_registry(wine, "HKCU\\Software\\Ordivex\\options",
                 {"details": ("REG_DWORD", 1), "search": ("REG_SZ", "sim"), "archives": ("REG_SZ", "true "),
                  "exclude-system": ("REG_SZ", ""), "export-csv": ("REG_SZ", "TRUE")})
    set_registry(wine, "HKCU\\Software\\Ordivex", {"lastDestination": ("REG_SZ", "Z:\\ordivex-sumiu-de-vez")})
    for label, exe, arguments, expected in (
            ("folder", args.wizard, [source + "\\"], source),
            ("drive", "cmd", ["/c", windows_path(batch)], "R:\\"),
            ("no folder", args.wizard, [source + "\\nowhere"], None)):
        wizard = Wizard(wine, display, exe, os.path.join(args.work, "log-start-%s.txt" % label.replace(" ", "-")),
                        arguments)
        wizard.wait_for_page(PAGE1)
        given = [l[1:] for l in wizard.lines() if l[0] == "start-folder"]
        check(given == ([[expected]] if expected else []), "started on a %s: page 1 shows %r" % (label, given))
        if expected:
            wizard.screenshot(os.path.join(shots, "page1-started-%s-100.png" % label.replace(" ", "-")), 501, 340)
            since = wizard.mark()
            wizard.click(304 + 47, 310 + 12)  # Continuar, on at once
            wizard.wait_for_page(PAGE2, since)
            if label == "folder":
                shown = [l[1:] for l in wizard.lines() if l[0] == "options-line"]
                check(shown == [[""]], "damaged settings: page 2 shows no option: %r" % shown)
                since = wizard.mark()
                wizard.click(413 + 13, 178 + 11)
                opened = wizard.wait_for("the folder dialog", lambda l: l[0] == "folder-dialog", since)
                check(opened is not None and opened[3:] == [""],
                      "damaged settings: the destination dialog opens as by default: %r" % opened)
                wizard.wait_for("the folder dialog to take input", lambda l: l == ["folder-dialog-ready"], since)
                closing = wizard.mark()
                wizard.keys("Escape")
                wizard.wait_idle("page 2 after the folder dialog", closing)
        else:
            since = wizard.mark()
            wizard.click(304 + 47, 310 + 12)  # Continuar stays off
            wizard.wait_idle("page 1 after the click", since)
            check(wizard.count(lambda l: l[0] == "shown") == 1, "started on no folder: Continuar stays off")
        wizard.click(399 + 47, 310 + 12)  # Sair
        check(wizard.count(lambda l: l[0] == "error") == 0, "started on a %s: no message" % label)
        check(wizard.finish(), "started on a %s: Sair ends the program" % label)
    # The good values back, for the runs that follow.
    set_registry(wine, "HKCU\\Software\\Ordivex\\options", good)
    set_registry(wine, "HKCU\\Software\\Ordivex", last)


def make_big_source(desktop, folders=3000, files=5):
    """A tree whose listing lasts long enough to act during it."""
    source = os.path.join(desktop, "ordivex-grande")
    for i in range(folders):
        folder = os.path.join(source, "pasta %04d" % i)
        os.makedirs(folder)
        for j in range(files):
            open(os.path.join(folder, "arquivo %02d.txt" % j), "wb").close()
    return source


def scaled_run(wine, display, args, shots, dpi):
    """At another scale: the pages as they are drawn there; a run long enough
    to click and type during it, which must change nothing; page 3 reached."""
    percent = dpi * 100 // 96
    make_big_source(wine.desktop)
    wizard = Wizard(wine, display, args.wizard, os.path.join(args.work, "log-%d.txt" % percent))
    line = wizard.wait_for_page(PAGE1)
    check(line[3] == str(dpi), "the pages are drawn at %d DPI: %r" % (dpi, line))
    wizard.screenshot(os.path.join(shots, "page1-%d.png" % percent), 501, 340)
    wizard.pick_folder(365 + 47, 262 + 12, "ordivex-grande")
    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)
    wizard.wait_for_page(PAGE2, since)
    since = wizard.mark()
    wizard.type("Escala")
    wizard.wait_for_change("eNome", "Escala", since)
    since = wizard.mark()
    wizard.click(56 + 6, 249 + 6)
    wizard.keys("Tab", "Up")
    wizard.wait_for_change("c22", "1", since)
    # Picked after the depth: the spin button pressed by the key shows
    # pressed for a while of its own, which is over by the time the folder
    # dialog has come and gone.
    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-destino")
    check(wizard.last_dialog_start() == wine.desktop_windows + "\\" + DESTINATION,
          "the destination dialog opens where the last listing went: %r" % wizard.last_dialog_start())
    # The pointer back where it clicked the check box, off the folder button.
    since = wizard.mark()
    wizard.point(56 + 6, 249 + 6)
    wizard.wait_for_change("btSelecionar", "0", since)
    wizard.wait_idle("the folder button drawn flat again", since)
    wizard.screenshot(os.path.join(shots, "page2-%d.png" % percent), 501, 337)
    # Remembered from the run at 100%: seen, then both cleared, which the
    # line on the page follows.
    line = wizard.choose_options([0, 1], confirm=False, shot_before=os.path.join(shots, "options-%d.png" % percent))
    check(line is not None and line[1:] == ["cancel", ALL_OPTIONS], "the options remembered from the last run: %r" % line)
    line = wizard.choose_options([0, 1, 2, 3, 4], confirm=True)
    check(line is not None and line[1:] == ["ok", ""], "every option cleared: %r" % line)
    wizard.screenshot(os.path.join(shots, "page2-cleared-%d.png" % percent), 501, 337)

    since = wizard.mark()
    wizard.click(304 + 47, 310 + 12)  # Continuar: the run starts
    wizard.wait_for("the run to start", lambda l: l[0] == "run-started", since)
    # Sair lies where page 3 has its own Sair; a click or its letter that
    # got through, now or replayed later, would end the program.
    wizard.click(399 + 47, 310 + 12)
    wizard.keys("alt+a", "x", "BackSpace")
    during = wizard.count(lambda l: l[0] == "run-finished", since) == 0
    if during:
        wizard.screenshot(os.path.join(shots, "running-%d.png" % percent), 501, 337, settled=False)
    check(during, "the run lasted past the input sent during it (make the tree bigger)")
    # Drawn and idle: whatever input was left has been handled by then.
    wizard.wait_for_page(PAGE3, since, RUN_SECONDS)
    check(wizard.process.poll() is None, "input during the run was dropped, not replayed")
    check(wizard.count(lambda l: l[0] == "shown" and l[1] != OPTIONS) == 3, "no page came and went after the run")
    wizard.screenshot(os.path.join(shots, "page3-%d.png" % percent), 501, 337)
    check(os.path.exists(os.path.join(wine.desktop, DESTINATION, "Escala", "sub", "pasta 2999", "Lista.html")),
          "the run at %d%% wrote its pages" % percent)
    wizard.click(399 + 47, 310 + 12)  # Sair on page 3
    check(wizard.finish(), "Sair on page 3 ends the program")


def first_page_run(wine, display, args, shots, dpi):
    """At a scale between: page 1 as it is drawn there, and Sair."""
    percent = dpi * 100 // 96
    wizard = Wizard(wine, display, args.wizard, os.path.join(args.work, "log-%d.txt" % percent))
    line = wizard.wait_for_page(PAGE1)
    check(line[3] == str(dpi), "the pages are drawn at %d DPI: %r" % (dpi, line))
    wizard.screenshot(os.path.join(shots, "page1-%d.png" % percent), 501, 340)
    wizard.keys("alt+a")  # Sair by its letter
    check(wizard.finish(), "Alt+A on page 1 ends the program")


# What the program may link: the Win32 API's user interface, the shell, the
# registry (advapi32, which the archive library's cryptography calls need
# too), the digests of the search data (bcrypt) and the C runtime, nothing
# more.
ALLOWED_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll",
                "advapi32.dll", "bcrypt.dll"}


def check_imports(exe):
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    if objdump is None:
        return
    listing = subprocess.run([objdump, "-p", exe], check=True, stdout=subprocess.PIPE, text=True).stdout
    dlls = {line.split(":", 1)[1].strip().lower() for line in listing.splitlines() if "DLL Name:" in line}
    check(dlls <= ALLOWED_DLLS, "ordivex.exe links only %s: %s" % (sorted(ALLOWED_DLLS), sorted(dlls)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wizard", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    missing = [tool for tool in ("wine", "wineboot", "wineserver", "Xvfb", "xdotool", "import", "compare")
               if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing) + " (tools/setup installs them)")
        return SKIPPED

    check_imports(args.wizard)
    wine = Wine(os.path.join(args.work, "wine"))
    wine.make()
    shots = os.path.join(args.work, "screenshots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    display = Display()
    try:
        full_run(wine, display, args, shots)
        started_on_folder_run(wine, display, args, shots)
        wine.set_dpi(144)
        first_page_run(wine, display, args, shots, 144)
        wine.set_dpi(192)
        scaled_run(wine, display, args, shots, 192)
    finally:
        display.close()
        subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed; screenshots in " + shots)
    return 0


if __name__ == "__main__":
    sys.exit(main())
