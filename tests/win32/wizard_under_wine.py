#!/usr/bin/python3
"""The Windows wizard as a user meets it: ordivex.exe under Wine, on an X
server of the test's own (Xvfb), driven with real input events (xdotool).

One run at 100% goes the whole way: the source picked in the real folder
dialog, page 2 filled, a destination inside the source refused, a run into a
destination that has vanished (the error box shows the file-creation message
and the program goes on), a run that
reaches page 3, the shell hand-offs, a new listing, and the way out. The page
tree must be byte-identical to ordivex-cli.exe's for the same tree. A run at
150% shows page 1; one at 200% goes to page 3 again, through a run long
enough to click and type during it. Every page is photographed at 100% and
200%, and so is the options dialog ("Mais opções..."): the run at 100% takes
both options and must match ordivex-cli.exe --details --search; the run at
200% finds them remembered in the registry, with the destination dialog
opening where the last listing went. Started on a folder, as Explorer's
context menu starts it (a folder with its trailing backslash, a drive as
"%1" hands it over: R:"), page 1 shows that folder and goes on at once; a
path that is no folder shows page 1 empty, with no message.

The program writes what it shows and what it would hand the shell to the
file named by ORDIVEX_TEST_LOG; the clicks use the page positions it reports.
Exits 77 (skipped) where Wine, Xvfb, xdotool or ImageMagick's import is
missing.
"""
import argparse
import getpass
import os
import shutil
import signal
import subprocess
import sys
import time

SKIPPED = 77
PAGE1 = "ORDIVEX - Seleção do diretório a ser listado"
PAGE2 = "ORDIVEX - Configuração da listagem a ser gerada"
PAGE3 = "ORDIVEX - Geração e visualização da listagem"
OPTIONS = "ORDIVEX - Mais opções"
# The options dialog: its client size, its two boxes and its buttons.
OPTIONS_SIZE = (320, 145)
OPTION_BOXES = [(24 + 6, 56 + 7), (24 + 6, 80 + 7)]
OPTIONS_OK = (124 + 47, 118 + 12)
OPTIONS_CANCEL = (219 + 47, 118 + 12)
MAIS_OPCOES = (320 + 60, 211 + 12)
DESTINATION = "ordivex-destino ação Ελλάδα"
DESKTOP_SIZE = "1280x1024"

# The tree to list: accents, a script beyond Latin, an apostrophe, an
# ampersand, and two levels of sub-folders.
SOURCE_FILES = {
    "Férias 2005/praia.jpg": b"jpeg",
    "Férias 2005/dia 2/mar.jpg": b"sea",
    "日本/東京.txt": b"tokyo",
    "ação.txt": b"acao",
    "it's & more.txt": b"quote",
    "docs/a/b/deep.txt": b"deep",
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
    """One run of ordivex.exe on the display, in a Wine virtual desktop."""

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
                return [line.rstrip("\n").split("\t") for line in f]
        except FileNotFoundError:
            return []

    def wait_for(self, what, predicate, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [line for line in self.lines() if predicate(line)]
            if found:
                return found[-1]
            time.sleep(0.2)
        check(False, "timed out waiting for " + what)
        return None

    def count(self, predicate):
        return len([line for line in self.lines() if predicate(line)])

    def wait_for_page(self, caption, seen_before=0, timeout=30):
        line = self.wait_for(caption, lambda l: l[0] == "shown" and l[1] == caption and
                             self.count(lambda m: m[0] == "shown" and m[1] == caption) > seen_before, timeout)
        if line is None:
            # Nothing after this can be checked: the run ends here, failed.
            self.finish(timeout=5)
            print("%d check(s) failed" % len(failures))
            raise SystemExit(1)
        x, y = line[2].split(",")
        self.origin = (int(x), int(y))
        self.scale = int(line[3]) / 96.0
        time.sleep(0.7)  # let it paint
        return line

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True)

    def click(self, x, y):
        """A click at (x, y) in page pixels at 100%."""
        sx = self.origin[0] + round(x * self.scale)
        sy = self.origin[1] + round(y * self.scale)
        self.xdotool("mousemove", "--sync", sx, sy)
        time.sleep(0.15)
        self.xdotool("click", 1)
        time.sleep(0.4)

    def keys(self, *names):
        self.xdotool("key", "--delay", 80, *names)
        time.sleep(0.3)

    def type(self, text):
        self.xdotool("type", "--delay", 80, text)
        time.sleep(0.3)

    def pick_folder(self, x, y, name):
        """Clicks the button that opens the folder dialog and picks `name`,
        a folder on the desktop, by typing its name into the folder tree."""
        before = self.count(lambda l: l[0] == "folder-dialog")
        chosen = self.count(lambda l: l[0] == "folder-chosen")
        self.click(x, y)
        line = self.wait_for("the folder dialog",
                             lambda l: l[0] == "folder-dialog" and self.count(lambda m: m[0] == "folder-dialog") > before)
        if line is not None:
            check(line[1:3] == ["Selecione um diretório", "0x0201"], "folder dialog caption and flags: %r" % line)
        time.sleep(1.5)
        # The dialog opens with the focus on OK; the folder tree comes before
        # it, and typing there selects the folder whose name starts so.
        self.keys("shift+Tab")
        self.type(name)
        time.sleep(0.5)
        self.keys("Return")
        line = self.wait_for(name + " chosen",
                             lambda l: l[0] == "folder-chosen" and self.count(lambda m: m[0] == "folder-chosen") > chosen)
        return line[1] if line else None

    def choose_options(self, boxes, confirm, shot=None, shot_before=None):
        """Opens "Mais opções..." on page 2, clicks `boxes`, photographs the
        dialog before or after and confirms or cancels; the page's origin is
        kept."""
        page, scale = self.origin, self.scale
        seen = self.count(lambda l: l[0] == "shown" and l[1] == OPTIONS)
        answered = self.count(lambda l: l[0] == "options")
        self.click(*MAIS_OPCOES)
        self.wait_for_page(OPTIONS, seen_before=seen)
        if shot_before:
            self.screenshot(shot_before, *OPTIONS_SIZE)
        for box in boxes:
            self.click(*OPTION_BOXES[box])
        if shot:
            self.screenshot(shot, *OPTIONS_SIZE)
        self.click(*(OPTIONS_OK if confirm else OPTIONS_CANCEL))
        line = self.wait_for("the options answered",
                             lambda l: l[0] == "options" and self.count(lambda m: m[0] == "options") > answered)
        self.origin, self.scale = page, scale
        time.sleep(0.5)
        return line

    def last_dialog_start(self):
        found = [l for l in self.lines() if l[0] == "folder-dialog"]
        return found[-1][3] if found and len(found[-1]) > 3 else None

    def drag_caption(self, dx, dy):
        """Drags the page by its caption; returns where its client area lies now."""
        x = self.origin[0] + round(150 * self.scale)
        y = self.origin[1] - round(10 * self.scale)
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("mousedown", 1)
        for step in range(1, 6):
            time.sleep(0.1)
            self.xdotool("mousemove", "--sync", x + dx * step // 5, y + dy * step // 5)
        time.sleep(0.2)
        self.xdotool("mouseup", 1)
        time.sleep(0.5)
        self.origin = (self.origin[0] + dx, self.origin[1] + dy)
        return self.origin

    def screenshot(self, path, width, height):
        """The page, frame included, from the whole screen."""
        whole = path + ".whole.png"
        subprocess.run(["import", "-display", self.display.name, "-window", "root", whole], check=True)
        margin = round(8 * self.scale)
        caption = round(30 * self.scale)
        box = "%dx%d+%d+%d" % (round(width * self.scale) + 2 * margin, round(height * self.scale) + caption + margin,
                               max(self.origin[0] - margin, 0), max(self.origin[1] - caption, 0))
        subprocess.run(["convert", whole, "-crop", box, "+repage", path], check=True)
        os.remove(whole)
        print("screenshot " + path, flush=True)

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
                found[os.path.relpath(path, root)] = f.read()
    return found


def make_source(desktop):
    source = os.path.join(desktop, "ordivex-fonte")
    for relative, data in SOURCE_FILES.items():
        path = os.path.join(source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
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
    wizard.click(304 + 47, 310 + 12)  # Continuar
    wizard.wait_for_page(PAGE2)

    wizard.type("Fotos")  # the focus is on the name
    wizard.click(56 + 6, 249 + 6)  # Adentrar em sub-diretórios
    wizard.keys("Tab", "Up", "Up")  # on to the depth box, two levels

    # A destination inside the source is refused before anything is written.
    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-fonte")
    wizard.click(304 + 47, 310 + 12)
    refusal = wizard.wait_for("the refusal", lambda l: l[0] == "error")
    if refusal is not None:
        check(refusal[1].startswith("O diretório da listagem não pode ser o diretório listado"),
              "the refusal, in the wizard's words: %r" % refusal[1])
    wizard.keys("Return")
    time.sleep(0.5)
    check(not os.path.exists(os.path.join(desktop, "ordivex-fonte", "Fotos")), "nothing written into the source")

    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-sumiu")
    time.sleep(0.5)
    wizard.screenshot(os.path.join(shots, "page2-100.png"), 501, 337)

    # The destination goes away before the run, as a removed drive would.
    shutil.rmtree(vanishing)
    wizard.click(304 + 47, 310 + 12)
    error = wizard.wait_for("the error box", lambda l: l[0] == "error" and wizard.count(lambda m: m[0] == "error") > 1)
    if error is not None:
        check(error[1].startswith("Cannot create file ") and "ordivex-sumiu\\Fotos\\" in error[1]
              and error[1].endswith("."), "the file-creation message: %r" % error[1])
    time.sleep(1.0)
    wizard.screenshot(os.path.join(shots, "error-100.png"), 501, 337)
    wizard.keys("Return")  # OK
    time.sleep(0.5)

    # The program goes on: the same page runs again into a real folder.
    chosen = wizard.pick_folder(413 + 13, 178 + 11, "ordivex-destino")
    check(chosen == wine.desktop_windows + "\\" + DESTINATION, "destination as the dialog gives it: %r" % chosen)
    # A run refused or failed leaves nothing to remember.
    check(wizard.last_dialog_start() == "", "the destination dialog opens where it always does before a listing")
    # Both options: cancelled first, then ticked and kept.
    line = wizard.choose_options([0], confirm=False)
    check(line is not None and line[1:] == ["cancel", ""], "the options cancelled change nothing: %r" % line)
    line = wizard.choose_options([0, 1], confirm=True, shot=os.path.join(shots, "options-100.png"))
    check(line is not None and line[1:] == ["ok", "Opções: tamanhos e datas, página de busca."],
          "both options kept: %r" % line)
    wizard.screenshot(os.path.join(shots, "page2-options-100.png"), 501, 337)
    wizard.click(304 + 47, 310 + 12)
    wizard.wait_for_page(PAGE3)
    wizard.screenshot(os.path.join(shots, "page3-100.png"), 501, 337)

    page_folder = wine.desktop_windows + "\\" + DESTINATION + "\\Fotos"
    wizard.click(36 + 44, 262 + 12)  # Visualizar
    wizard.click(125 + 52, 262 + 12)  # Explorar local
    shell = [l[1:] for l in wizard.lines() if l[0] == "shell"]
    check(shell == [["open", page_folder + "\\Lista.html", "5"], ["(default)", page_folder, "1"]],
          "the shell hand-offs: %r" % shell)

    wizard.click(280 + 59, 310 + 12)  # Nova listagem
    again = wizard.wait_for_page(PAGE1, seen_before=1)
    check(again[2] == "%d,%d" % moved, "page 1 shows again where it was moved to: %s, not %d,%d" % ((again[2],) + moved))
    wizard.screenshot(os.path.join(shots, "page1-again-100.png"), 501, 340)
    wizard.click(399 + 47, 310 + 12)  # Sair
    check(wizard.finish(), "Sair on page 1 ends the program")

    # The same listing by the batch command, into a folder of its own.
    by_cli = os.path.join(desktop, "ordivex-cli")
    os.makedirs(by_cli)
    subprocess.run(["wine", windows_path(args.cli), "--quiet", "--depth", "2", "--details", "--search", source or "",
                    wine.desktop_windows + "\\ordivex-cli", "Fotos"], env=wine.env, check=True,
                   stdout=subprocess.DEVNULL)
    made = files_under(os.path.join(destination, "Fotos"))
    expected = files_under(os.path.join(by_cli, "Fotos"))
    check(len(made) > 0 and sorted(made) == sorted(expected), "the same files as ordivex-cli.exe: %r against %r"
          % (sorted(made), sorted(expected)))
    for name in sorted(set(made) & set(expected)):
        check(made[name] == expected[name], "byte-identical to ordivex-cli.exe: " + name)
    check(any("dia 2" in name for name in made), "sub-folders two levels down have pages")
    check("busca.html" in made, "the search page was made")

    remembered = registry(wine, "HKCU\\Software\\Ordivex")
    check(remembered.get("lastDestination") == ("REG_SZ", wine.desktop_windows + "\\" + DESTINATION),
          "the last destination remembered: %r" % remembered)
    options = registry(wine, "HKCU\\Software\\Ordivex\\options")
    check(options == {"details": ("REG_SZ", "true"), "search": ("REG_SZ", "true")},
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
                 {"details": ("REG_DWORD", 1), "search": ("REG_SZ", "sim")})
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
            wizard.click(304 + 47, 310 + 12)  # Continuar, on at once
            wizard.wait_for_page(PAGE2)
            if label == "folder":
                shown = [l[1:] for l in wizard.lines() if l[0] == "options-line"]
                check(shown == [[""]], "damaged settings: page 2 shows no option: %r" % shown)
                wizard.click(413 + 13, 178 + 11)
                opened = wizard.wait_for("the folder dialog", lambda l: l[0] == "folder-dialog")
                check(opened is not None and opened[3:] == [""],
                      "damaged settings: the destination dialog opens as by default: %r" % opened)
                wizard.keys("Escape")
            wizard.click(399 + 47, 310 + 12)  # Sair
        else:
            wizard.click(304 + 47, 310 + 12)  # Continuar stays off
            time.sleep(1.0)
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
    wizard.click(304 + 47, 310 + 12)
    wizard.wait_for_page(PAGE2)
    wizard.type("Escala")
    wizard.pick_folder(413 + 13, 178 + 11, "ordivex-destino")
    check(wizard.last_dialog_start() == wine.desktop_windows + "\\" + DESTINATION,
          "the destination dialog opens where the last listing went: %r" % wizard.last_dialog_start())
    wizard.click(56 + 6, 249 + 6)
    wizard.keys("Tab", "Up")
    time.sleep(0.5)
    wizard.screenshot(os.path.join(shots, "page2-%d.png" % percent), 501, 337)
    # Remembered from the run at 100%: seen, then both cleared, which the
    # line on the page follows.
    line = wizard.choose_options([0, 1], confirm=False, shot_before=os.path.join(shots, "options-%d.png" % percent))
    check(line is not None and line[1:] == ["cancel", "Opções: tamanhos e datas, página de busca."],
          "the options remembered from the last run: %r" % line)
    line = wizard.choose_options([0, 1], confirm=True)
    check(line is not None and line[1:] == ["ok", ""], "both options cleared: %r" % line)
    wizard.screenshot(os.path.join(shots, "page2-cleared-%d.png" % percent), 501, 337)

    wizard.click(304 + 47, 310 + 12)  # Continuar: the run starts
    wizard.wait_for("the run to start", lambda l: l[0] == "run-started")
    # Sair lies where page 3 has its own Sair; a click or its letter that
    # got through, now or replayed later, would end the program.
    wizard.click(399 + 47, 310 + 12)
    wizard.keys("alt+a", "x", "BackSpace")
    during = wizard.count(lambda l: l[0] == "run-finished") == 0
    if during:
        wizard.screenshot(os.path.join(shots, "running-%d.png" % percent), 501, 337)
    check(during, "the run lasted past the input sent during it (make the tree bigger)")
    # 15,000 entries under Wine: well over 30 s on a loaded machine.
    wizard.wait_for_page(PAGE3, timeout=240)
    time.sleep(1.5)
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
# registry and the C runtime, nothing more.
ALLOWED_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll",
                "advapi32.dll"}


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
    missing = [tool for tool in ("wine", "wineboot", "wineserver", "Xvfb", "xdotool", "import", "convert")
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
