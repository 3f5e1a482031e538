#!/usr/bin/python3
"""The setup program as a user meets it, under Wine in a fresh prefix of the
test's own.

A silent install (/S) puts the two programs, the licence, the read-me and the
uninstaller in %LOCALAPPDATA%\\Programs\\Ordivex, a shortcut in the Start
menu, an entry in the installed programs (name, version, publisher, icon,
size, uninstaller) and "Catalogar com o Ordivex" on folders and drives. The
installed wizard, started with the command line the context menu would run
for a folder and for a drive, shows that folder on page 1 (seen through the
wizard's test log, on an X server of the test's own). A silent uninstall then
leaves no file, shortcut or key of the program, its settings key included,
and takes nothing else: the user's files and the registry outside its keys
are as before the install.

Exits 77 (skipped) where Wine, Xvfb or xdotool is missing.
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
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordivex"
MENU_KEYS = ["HKCU\\Software\\Classes\\Directory\\shell\\Ordivex",
             "HKCU\\Software\\Classes\\Drive\\shell\\Ordivex"]
SETTINGS_KEY = "HKCU\\Software\\Ordivex"
INSTALLED = ["LICENSE.txt", "README.txt", "ordivex-cli.exe", "ordivex.exe", "uninstall.exe"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Wine:
    def __init__(self, work):
        self.prefix = os.path.join(work, "prefix")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        self.env.pop("DISPLAY", None)
        shutil.rmtree(self.prefix, ignore_errors=True)
        self.run("wineboot", "-i")
        user = getpass.getuser()
        self.user_home = os.path.join(self.prefix, "drive_c", "users", user)
        self.user_windows = "C:\\users\\" + user

    def run(self, *command, env=None):
        result = subprocess.run(list(command), env=env or self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        self.wait()
        return result

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.env)

    def query(self, key):
        """The values of `key` as {name: (type, data)}, or None when it does not exist."""
        result = self.run("wine", "reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            fields = line.strip().split(None, 2)
            if len(fields) >= 2 and fields[1].startswith("REG_"):
                name = "" if fields[0] == "(Default)" else fields[0]
                values[name] = (fields[1], fields[2] if len(fields) > 2 else "")
        return values

    def registry_keys(self):
        """Every key of the user's registry, as Wine keeps it on disk."""
        with open(os.path.join(self.prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
            return {line.split("]")[0][1:] for line in f if line.startswith("[")}


def files_under(root, skip=()):
    found = set()
    for folder, folders, names in os.walk(root):
        folders[:] = [f for f in folders if os.path.join(folder, f) not in skip]
        for name in folders + names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def start_as_the_menu(wine, args, command, folder, expected, label):
    """Runs the context menu's command for `folder` on an X server, waits for
    page 1 and reads what it shows from the test log; Sair by its letter."""
    line = command.replace("%1", folder)
    batch = os.path.join(args.work, "menu.bat")
    with open(batch, "w", encoding="ascii", newline="\r\n") as f:
        f.write(line + "\n")
    log = os.path.join(args.work, "log-%s.txt" % label)
    if os.path.exists(log):
        os.remove(log)
    display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    name = ":" + display.stdout.readline().decode().strip()
    env = dict(wine.env, DISPLAY=name, ORDIVEX_TEST_LOG=windows_path(log))
    program = subprocess.Popen(["wine", "explorer", "/desktop=ordivex,1024x768", "cmd", "/c", windows_path(batch)],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        lines = []
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    lines = [l.rstrip("\n").split("\t") for l in f]
            if any(l[0] == "shown" and l[1] == PAGE1 for l in lines):
                break
            time.sleep(0.3)
        check(any(l[0] == "shown" and l[1] == PAGE1 for l in lines), "%s: the installed wizard shows page 1" % label)
        given = [l[1:] for l in lines if l[0] == "start-folder"]
        check(given == [[expected]], "%s: page 1 shows %r: %r" % (label, expected, given))
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "alt+a"], env=env)
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            check(False, "%s: Sair ends the installed wizard" % label)
    finally:
        if program.poll() is None:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()
        display.terminate()
        display.wait()
        wine.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    missing = [tool for tool in ("wine", "wineboot", "wineserver", "Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing) + " (tools/build-windows installs them)")
        return SKIPPED
    os.makedirs(args.work, exist_ok=True)
    wine = Wine(args.work)
    try:
        return run(wine, args)
    finally:
        subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)


def run(wine, args):
    home = wine.user_home
    # Something of the user's own beside where the program goes: it must stay.
    local = os.path.join(home, "AppData", "Local")
    os.makedirs(os.path.join(local, "Programs", "Outro"), exist_ok=True)
    with open(os.path.join(local, "Programs", "Outro", "dados.txt"), "w") as f:
        f.write("do usuário")
    wine.wait()
    temp = os.path.join(local, "Temp")
    files_before = files_under(os.path.join(wine.prefix, "drive_c"), skip=(os.path.join(wine.prefix, "drive_c", "windows"), temp))
    keys_before = wine.registry_keys()

    result = wine.run("wine", windows_path(args.setup), "/S")
    check(result.returncode == 0, "the silent install succeeds (exit %d)" % result.returncode)

    folder = os.path.join(local, "Programs", "Ordivex")
    folder_windows = wine.user_windows + "\\AppData\\Local\\Programs\\Ordivex"
    check(os.path.isdir(folder) and sorted(os.listdir(folder)) == INSTALLED,
          "installed into %%LOCALAPPDATA%%\\Programs\\Ordivex: %r" % (os.listdir(folder) if os.path.isdir(folder) else None))
    shortcut = os.path.join(home, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Ordivex.lnk")
    check(os.path.isfile(shortcut), "a Start-menu shortcut")
    if os.path.isfile(shortcut):
        with open(shortcut, "rb") as f:
            link = f.read()
        check("ordivex.exe".encode("utf-16-le") in link or b"ordivex.exe" in link, "the shortcut starts ordivex.exe")

    entry = wine.query(UNINSTALL_KEY) or {}
    exe = folder_windows + "\\ordivex.exe"
    for name, value in (("DisplayName", "Ordivex"), ("DisplayVersion", args.version), ("Publisher", "Ordivex"),
                        ("DisplayIcon", '"%s",0' % exe), ("InstallLocation", folder_windows),
                        ("UninstallString", '"%s\\uninstall.exe"' % folder_windows)):
        check(entry.get(name, (None, None))[1] == value, "installed-programs entry %s: %r" % (name, entry.get(name)))
    size = entry.get("EstimatedSize", ("", "0x0"))
    check(size[0] == "REG_DWORD" and int(size[1], 16) > 100, "installed-programs entry size in KB: %r" % (size,))

    commands = []
    for key in MENU_KEYS:
        values = wine.query(key) or {}
        check(values.get("", (None, None))[1] == "Catalogar com o Ordivex", "the context-menu entry %s: %r" % (key, values))
        command = (wine.query(key + "\\command") or {}).get("", (None, ""))[1]
        check(command == '"%s" "%%1"' % exe, "the context-menu command %s: %r" % (key, command))
        commands.append(command)

    # As Explorer runs the entry: on a folder, and on a drive (its root, "R:\").
    source = os.path.join(home, "Fotos 2005")
    os.makedirs(source, exist_ok=True)
    drive = os.path.join(wine.prefix, "dosdevices", "r:")
    if not os.path.lexists(drive):
        os.symlink(source, drive)
    if all(commands):
        start_as_the_menu(wine, args, commands[0], wine.user_windows + "\\Fotos 2005", wine.user_windows +
                          "\\Fotos 2005", "folder")
        start_as_the_menu(wine, args, commands[1], "R:\\", "R:\\", "drive")

    # What the wizard keeps goes with it.
    wine.run("wine", "reg", "add", SETTINGS_KEY, "/v", "lastDestination", "/d", "C:\\", "/f")
    wine.run("wine", "reg", "add", SETTINGS_KEY + "\\options", "/v", "search", "/d", "true", "/f")

    result = wine.run("wine", windows_path(os.path.join(folder, "uninstall.exe")), "/S")
    check(result.returncode == 0, "the silent uninstall succeeds (exit %d)" % result.returncode)
    # The uninstaller runs from a copy of itself, which ends a moment later.
    deadline = time.time() + 30
    while os.path.exists(folder) and time.time() < deadline:
        time.sleep(0.5)
        wine.wait()
    check(not os.path.exists(folder), "no file of the program left: %r" % (os.listdir(folder) if os.path.exists(folder) else None))
    check(not os.path.exists(shortcut), "the shortcut removed")
    for key in [UNINSTALL_KEY, SETTINGS_KEY] + MENU_KEYS:
        check(wine.query(key) is None, "the key %s removed" % key)
    check(os.path.isfile(os.path.join(local, "Programs", "Outro", "dados.txt")), "the user's own files stay")

    os.remove(drive)
    shutil.rmtree(source)
    files_after = files_under(os.path.join(wine.prefix, "drive_c"), skip=(os.path.join(wine.prefix, "drive_c", "windows"), temp))
    check(files_after == files_before, "no file made or taken beyond the program's: made %r, taken %r"
          % (sorted(files_after - files_before), sorted(files_before - files_after)))
    keys_after = wine.registry_keys()
    ours = [k for k in keys_after - keys_before if "ordivex" in k.lower()]
    check(not ours, "no key of the program left: %r" % ours)
    check(not (keys_before - keys_after), "no other key taken: %r" % sorted(keys_before - keys_after))

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
