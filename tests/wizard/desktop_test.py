#!/usr/bin/python3
"""The wizard on a real X server, as a user meets it on a desktop.

Starts its own Xvfb, then runs the real ordivex program twice, under GTK's
light and dark Adwaita themes, and drives it with real input events (xdotool):
page 1 picks the source in the folder dialog, page 2 is filled in and run,
page 3 is left with "Sair". Checks that
- every page is the same, pixel for pixel, under both themes, while the folder
  dialog does follow the theme;
- the dialog refuses a folder that does not exist and creates nothing;
- during a run of a few seconds (the source is read slowly through a preloaded
  shim) the busy cursor shows over the page, the window answers the desktop's
  _NET_WM_PING and repaints its progress line, and clicks on "Continuar" and
  "Sair" and their keys are dropped: one run, then page 3, the program still
  running; the arrow is back afterwards;
- started as a file manager starts it, `ordivex FOLDER/` shows page 1 exactly
  as after picking FOLDER in the dialog, and goes on at once; a path that is
  not a folder shows page 1 untouched, with no message.
Screenshots go to the folder given as the third argument.

Usage: desktop_test.py ORDIVEX SLOW_FOLDERS_SHIM SCREENSHOT_FOLDER
Exit 77 (skipped) when Xvfb, xdotool or python3-xlib is missing.
"""

import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIPPED = 77


def skip(message):
    print("SKIPPED: " + message)
    sys.exit(SKIPPED)


if shutil.which("Xvfb") is None:
    skip("Xvfb is not installed (tools/setup installs the xvfb package)")
if shutil.which("xdotool") is None:
    skip("xdotool is not installed (tools/setup installs it)")
try:
    import Xlib.error
    from Xlib import X, display
    from Xlib.protocol import event as xevent
except ImportError:
    skip("python3-xlib is not installed (tools/setup installs it)")

ORDIVEX, SHIM, SHOTS = sys.argv[1:4]

TITLE_PAGE1 = "ORDIVEX - Seleção do diretório a ser listado"
TITLE_PAGE2 = "ORDIVEX - Configuração da listagem a ser gerada"
TITLE_PAGE3 = "ORDIVEX - Geração e visualização da listagem"
TITLE_PICKER = "Selecione um diretório"

# Centres of the controls clicked, in page coordinates (the pages' fixed layout).
SELECIONAR_PAGE1 = (412, 274)
CONTINUAR = (351, 322)
SAIR = (446, 322)
NOME = (248, 138)
SELECIONAR_PAGE2 = (426, 189)
SUB = (62, 255)
PROGRESS_LINE = (7, 310, 292, 24)

SLOW_MICROSECONDS = 4000  # per folder entry read: about 4 s for the source below
SUB_FOLDERS = 40
FILES_PER_FOLDER = 20

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)
    return condition


def start_x_server():
    reading, writing = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writing), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(writing,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    number = b""
    ready, _, _ = select.select([reading], [], [], 20)
    while ready and not number.endswith(b"\n"):
        byte = os.read(reading, 1)
        if not byte:
            break
        number += byte
    os.close(reading)
    if not number.strip():
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def write_png(path, width, height, bgrx):
    rgb = bytearray(width * height * 3)
    rgb[0::3] = bgrx[2::4]
    rgb[1::3] = bgrx[1::4]
    rgb[2::3] = bgrx[0::4]
    rows = b"".join(b"\0" + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_fixture(root):
    home = os.path.join(root, "home")
    source = os.path.join(home, "Backup")
    for folder in range(SUB_FOLDERS):
        path = os.path.join(source, "Pasta %02d" % folder)
        os.makedirs(path)
        for file in range(FILES_PER_FOLDER):
            with open(os.path.join(path, "arquivo %02d.txt" % file), "w") as out:
                out.write("x")
    os.makedirs(os.path.join(home, "Destino"))
    runtime = os.path.join(root, "runtime")
    os.makedirs(runtime, mode=0o700)
    return home, source, runtime


class Desktop:
    def __init__(self, name):
        self.display = display.Display(name)
        self.root = self.display.screen().root
        self.display.xfixes_query_version()
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.display.intern_atom("_NET_WM_PING")
        self.name_atom = self.display.intern_atom("_NET_WM_NAME")
        # Replies to pings are sent to the root window for the window manager
        # (with the structure-notify mask); there is none, so the test listens
        # there in its place.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.pings = 0

    def shown_windows(self):
        found = {}
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                title = window.get_full_text_property(self.name_atom) or window.get_wm_name()
            except Exception:
                continue
            if title:
                found.setdefault(title, []).append(window)
        return found

    def wait_window(self, title, timeout=20, count=1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            windows = self.shown_windows().get(title, [])
            if len(windows) >= count:
                return windows[-1]
            time.sleep(0.05)
        return None

    def wait_gone(self, title, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if title not in self.shown_windows():
                return True
            time.sleep(0.05)
        return False

    def origin(self, window):
        geometry = window.get_geometry()
        return geometry.x, geometry.y, geometry.width, geometry.height

    def image(self, window, box=None):
        """(width, height, BGRX pixels), or None once the window is no longer shown."""
        try:
            x, y, width, height = box or (0, 0) + self.origin(window)[2:]
            return width, height, window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        except Xlib.error.XError:
            return None

    def cursor(self):
        reply = self.display.xfixes_get_cursor_image(self.root)
        return (reply.width, reply.height, tuple(reply.cursor_image))

    def ping(self, window, timeout=1.0):
        """Seconds until the window answered a _NET_WM_PING, or None."""
        self.pings += 1
        stamp = 1000 + self.pings
        message = xevent.ClientMessage(window=window, client_type=self.protocols,
                                       data=(32, [self.ping_atom, stamp, window.id, 0, 0]))
        sent = time.time()
        window.send_event(message, event_mask=0)
        self.display.flush()
        deadline = sent + timeout
        while True:
            while self.display.pending_events():
                answer = self.display.next_event()
                if (answer.type == X.ClientMessage and answer.window.id == self.root.id and
                        answer.data[1][0] == self.ping_atom and answer.data[1][1] == stamp):
                    return time.time() - sent
            left = deadline - time.time()
            if left <= 0:
                return None
            select.select([self.display], [], [], left)

    def unfocus(self):
        """Pointer and keyboard off the program's windows, so no hover frame and no
        blinking text cursor lands in a screenshot."""
        xdotool("mousemove", "--sync", "0", "0")
        self.display.set_input_focus(X.PointerRoot, X.RevertToPointerRoot, X.CurrentTime)
        self.display.sync()
        # Qt lets a moment pass before it takes a window as no longer active.
        time.sleep(0.6)


def xdotool(*arguments):
    subprocess.run(["xdotool"] + list(arguments), env=xdotool_environment, check=True)


def click(desktop, window, point):
    x, y, _, _ = desktop.origin(window)
    xdotool("mousemove", "--sync", str(x + point[0]), str(y + point[1]))
    xdotool("click", "1")


def point_at(desktop, window, point):
    x, y, _, _ = desktop.origin(window)
    xdotool("mousemove", "--sync", str(x + point[0]), str(y + point[1]))


def still_image(desktop, window, box=None, timeout=3.0):
    """The window's image once two grabs a little apart agree (no repaint pending)."""
    previous = desktop.image(window, box)
    deadline = time.time() + timeout
    while previous is not None and time.time() < deadline:
        time.sleep(0.15)
        current = desktop.image(window, box)
        if current == previous:
            break
        previous = current
    return previous


def page_shot(desktop, window, theme, name, shots):
    desktop.unfocus()
    image = still_image(desktop, window)
    if not check(image is not None, "%s: %s could be grabbed" % (theme, name)):
        return
    width, height, pixels = image
    write_png(os.path.join(SHOTS, "%s-%s.png" % (theme, name)), width, height, pixels)
    shots[name] = (width, height, pixels)


def mean_brightness(pixels):
    sample = pixels[0::4 * 7]
    return sum(sample) / max(1, len(sample))


def pick_folder(desktop, page, button, name, theme, shots, refuse_first):
    click(desktop, page, button)
    dialog = desktop.wait_window(TITLE_PICKER)
    if not check(dialog is not None, "%s: the folder dialog opened" % theme):
        return
    image = still_image(desktop, dialog)
    if not check(image is not None, "%s: the folder dialog is Qt's own window and can be grabbed" % theme):
        return
    width, height, pixels = image
    write_png(os.path.join(SHOTS, "%s-dialog.png" % theme), width, height, pixels)
    shots["dialog brightness"] = mean_brightness(pixels)
    if refuse_first:
        # A folder that does not exist, typed and confirmed: refused with a
        # message, and nothing is created.
        xdotool("type", "--delay", "20", "Nova pasta")
        xdotool("key", "Return")
        refusal = desktop.wait_window(TITLE_PICKER, timeout=30, count=2)
        if check(refusal is not None, "%s: a missing folder is refused with a message" % theme):
            image = still_image(desktop, refusal)
            if image is not None:
                write_png(os.path.join(SHOTS, "%s-refusal.png" % theme), *image)
            xdotool("key", "Return")
            check(desktop.wait_window(TITLE_PICKER, timeout=30) is not None and
                  len(desktop.shown_windows().get(TITLE_PICKER, [])) == 1,
                  "%s: the dialog stays open after the refusal" % theme)
            # With no window manager nothing hands the keyboard back to the
            # dialog once the message is gone.
            xdotool("windowfocus", "--sync", str(dialog.id))
        check(not os.path.exists(os.path.join(os.environ["HOME"], "Nova pasta")),
              "%s: the dialog created no folder" % theme)
        xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", "--delay", "20", name)
    # The name completes in a list under the field; Return takes the completion
    # and confirms it.
    time.sleep(0.5)
    xdotool("key", "Return")
    check(desktop.wait_gone(TITLE_PICKER), "%s: the dialog closed on a folder that exists" % theme)
    # The page takes input again once the dialog's own loop has ended.
    time.sleep(0.5)


def forget_settings():
    """Each run as a first one: the wizard would open the destination dialog
    where the last run left it."""
    shutil.rmtree(os.path.join(os.environ["HOME"], ".config", "ordivex"), ignore_errors=True)


def run_wizard(desktop, theme, gtk_theme, long_run, shots):
    forget_settings()
    environment = dict(base_environment, GTK_THEME=gtk_theme)
    if long_run:
        environment.update(LD_PRELOAD=SHIM, ORDIVEX_SLOW_UNDER=source,
                           ORDIVEX_SLOW_MICROSECONDS=str(SLOW_MICROSECONDS), ORDIVEX_OPEN_LOG=open_log)
    program = subprocess.Popen([ORDIVEX], env=environment)
    try:
        page1 = desktop.wait_window(TITLE_PAGE1)
        if not check(page1 is not None, "%s: page 1 shown" % theme):
            return
        page_shot(desktop, page1, theme, "page1-start", shots)
        pick_folder(desktop, page1, SELECIONAR_PAGE1, "Backup", theme, shots, refuse_first=long_run)
        page_shot(desktop, page1, theme, "page1-chosen", shots)
        click(desktop, page1, CONTINUAR)
        page2 = desktop.wait_window(TITLE_PAGE2)
        if not check(page2 is not None and desktop.wait_gone(TITLE_PAGE1), "%s: page 2 replaced page 1" % theme):
            return
        page_shot(desktop, page2, theme, "page2-start", shots)

        click(desktop, page2, NOME)
        xdotool("type", "--delay", "20", "Lista")
        pick_folder(desktop, page2, SELECIONAR_PAGE2, "Destino", theme, shots, refuse_first=False)
        click(desktop, page2, SUB)
        xdotool("key", "Tab", "Up")  # from "Adentrar em sub-diretórios" to the depth: 1
        page_shot(desktop, page2, theme, "page2-filled", shots)

        if long_run:
            check_long_run(desktop, page2, theme, program)
        else:
            click(desktop, page2, CONTINUAR)
        page3 = desktop.wait_window(TITLE_PAGE3, timeout=60)
        if not check(page3 is not None and desktop.wait_gone(TITLE_PAGE2), "%s: page 3 replaced page 2" % theme):
            return
        if long_run:
            check_after_long_run(desktop, page3, theme, program)
        page_shot(desktop, page3, theme, "page3", shots)
        click(desktop, page3, SAIR)
        try:
            code = program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "%s: Sair on page 3 ends the program (exit %s)" % (theme, code))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def run_on_folder(desktop, argument, expected, shots):
    """The program started on `argument`: page 1 must match the light run's
    picture `expected`, and "Continuar" must lead on when a folder was given."""
    forget_settings()
    program = subprocess.Popen([ORDIVEX, argument], env=dict(base_environment, GTK_THEME="Adwaita"))
    label = "started on %r" % argument
    try:
        page1 = desktop.wait_window(TITLE_PAGE1)
        if not check(page1 is not None, "%s: page 1 shown" % label):
            return
        name = "started-" + expected
        page_shot(desktop, page1, "light", name, shots)
        if name in shots and expected in shots:
            check(shots[name] == shots[expected], "%s: page 1 as %s" % (label, expected))
        check(set(desktop.shown_windows()) == {TITLE_PAGE1}, "%s: no other window" % label)
        if expected == "page1-chosen":
            click(desktop, page1, CONTINUAR)
            check(desktop.wait_window(TITLE_PAGE2) is not None, "%s: Continuar leads to page 2" % label)
        else:
            click(desktop, page1, CONTINUAR)
            time.sleep(0.5)
            check(TITLE_PAGE2 not in desktop.shown_windows(), "%s: Continuar stays off" % label)
    finally:
        program.terminate()
        program.wait()


arrow_cursor = None


def wait_until(condition, timeout):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            return False
        time.sleep(0.02)
    return True


def check_long_run(desktop, page2, theme, program):
    global arrow_cursor
    point_at(desktop, page2, CONTINUAR)
    time.sleep(0.2)
    arrow_cursor = desktop.cursor()
    open(open_log, "w").close()
    xdotool("click", "1")
    check(wait_until(lambda: os.path.getsize(open_log) > 0, 3.0), "%s: the click on Continuar started the run" % theme)
    check(wait_until(lambda: desktop.cursor() != arrow_cursor, 1.0),
          "%s: the busy cursor shows over the page during the run" % theme)

    first = desktop.image(page2, PROGRESS_LINE)
    time.sleep(0.6)
    second = desktop.image(page2, PROGRESS_LINE)
    check(first is not None and second is not None and first != second,
          "%s: the progress line is repainted during the run" % theme)
    whole = desktop.image(page2)
    if whole is not None:
        write_png(os.path.join(SHOTS, "%s-page2-running.png" % theme), *whole)

    answers = [desktop.ping(page2, timeout=0.5) for _ in range(3)]
    print("%s: ping answered after %s s" % (theme, ", ".join("never" if a is None else "%.3f" % a for a in answers)))
    check(None not in answers, "%s: the window answers _NET_WM_PING during the run" % theme)

    # Clicks and keys while the page waits: all dropped.
    xdotool("click", "--repeat", "2", "--delay", "80", "1")
    point_at(desktop, page2, SAIR)
    xdotool("click", "1")
    xdotool("key", "alt+c", "alt+a", "Return", "space")
    point_at(desktop, page2, CONTINUAR)
    check(TITLE_PAGE3 not in desktop.shown_windows() and program.poll() is None,
          "%s: the run was still going when the clicks were made (make it slower)" % theme)
    check(desktop.cursor() != arrow_cursor, "%s: the busy cursor lasts the whole run" % theme)


def check_after_long_run(desktop, page3, theme, program):
    time.sleep(1.0)
    check(program.poll() is None, "%s: Sair clicked during the run was dropped" % theme)
    check(TITLE_PAGE3 in desktop.shown_windows() and TITLE_PAGE2 not in desktop.shown_windows(),
          "%s: page 3 stays shown after the run" % theme)
    with open(open_log) as log:
        runs = len(log.read().splitlines())
    check(runs == 1, "%s: Continuar clicked during the run was dropped (%d runs)" % (theme, runs))
    point_at(desktop, page3, CONTINUAR)
    time.sleep(0.2)
    check(desktop.cursor() == arrow_cursor, "%s: the arrow is back after the run" % theme)


def compare(light, dark):
    for name in ("page1-start", "page1-chosen", "page2-start", "page2-filled", "page3"):
        if name not in light or name not in dark:
            continue
        lw, lh, lp = light[name]
        dw, dh, dp = dark[name]
        if not check((lw, lh) == (dw, dh), "%s: same size under both themes" % name):
            continue
        differing = [i // 4 for i in range(0, len(lp), 4) if lp[i:i + 3] != dp[i:i + 3]]
        where = ""
        if differing:
            xs = [i % lw for i in differing]
            ys = [i // lw for i in differing]
            where = ", within x %d-%d, y %d-%d" % (min(xs), max(xs), min(ys), max(ys))
        check(not differing, "%s: light and dark themes match pixel for pixel (%d pixels differ%s)"
              % (name, len(differing), where))
    if "dialog brightness" in light and "dialog brightness" in dark:
        check(dark["dialog brightness"] < light["dialog brightness"] - 40,
              "the folder dialog follows the dark theme (%.0f against %.0f): the theme reached Qt"
              % (dark["dialog brightness"], light["dialog brightness"]))


os.makedirs(SHOTS, exist_ok=True)
with tempfile.TemporaryDirectory(prefix="ordivex-desktop-") as work:
    home, source, runtime = make_fixture(work)
    open_log = os.path.join(work, "opened.log")
    server, display_name = start_x_server()
    try:
        base_environment = {
            key: value for key, value in os.environ.items()
            if not key.startswith(("QT_", "GTK_", "XDG_", "LD_PRELOAD", "DISPLAY", "WAYLAND"))}
        base_environment.update(DISPLAY=display_name, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8",
                                QT_QPA_PLATFORM="xcb", QT_QPA_PLATFORMTHEME="gtk3", NO_AT_BRIDGE="1",
                                GTK_A11Y="none")
        # A sanitized build: the preloaded shim comes before the sanitizer's
        # runtime, and the system's X and GTK libraries' own leaks are not ours.
        asan = base_environment.get("ASAN_OPTIONS", "")
        base_environment["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0:detect_leaks=0"
        xdotool_environment = dict(os.environ, DISPLAY=display_name)
        os.environ["HOME"] = home
        desktop = Desktop(display_name)
        light, dark = {}, {}
        started = time.time()
        run_wizard(desktop, "light", "Adwaita", False, light)
        run_wizard(desktop, "dark", "Adwaita:dark", True, dark)
        compare(light, dark)
        run_on_folder(desktop, source + "/", "page1-chosen", light)
        run_on_folder(desktop, os.path.join(home, "nowhere"), "page1-start", light)
        print("desktop test took %.1f s; screenshots in %s" % (time.time() - started, SHOTS))
    finally:
        server.terminate()
        server.wait()

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
