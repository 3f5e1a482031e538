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
import re
import shutil
import subprocess
import sys
import time

from wizard_under_wine import PAGE1, SKIPPED, Display, Wine, Wizard, check, failures, registry, windows_path

UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordivex"
MENU_KEYS = ["HKCU\\Software\\Classes\\Directory\\shell\\Ordivex",
             "HKCU\\Software\\Classes\\Drive\\shell\\Ordivex"]
SETTINGS_KEY = "HKCU\\Software\\Ordivex"
INSTALLED = ["LICENSE.txt", "README.txt", "ordivex-cli.exe", "ordivex.exe", "uninstall.exe"]

def files_under(root, skip=()):
    found = set()
    for folder, folders, names in os.walk(root):
        folders[:] = [f for f in folders if os.path.join(folder, f) not in skip]
        for name in folders + names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def start_as_the_menu(wine, display, args, command, folder, expected, label):
    """Runs the context menu's command for `folder` as Explorer would (the
    line as it stands, through a batch file), reads what page 1 shows from
    the test log, and leaves with Sair's letter."""
    batch = os.path.join(args.work, "menu-%s.bat" % label)
    with open(batch, "w", encoding="ascii", newline="\r\n") as f:
        f.write(command.replace("%1", folder) + "\n")
    wizard = Wizard(wine, display, "cmd", os.path.join(args.work, "log-%s.txt" % label), ["/c", windows_path(batch)])
    wizard.wait_for_page(PAGE1)
    given = [l[1:] for l in wizard.lines() if l[0] == "start-folder"]
    check(given == [[expected]], "%s: the installed wizard's page 1 shows %r: %r" % (label, expected, given))
    wizard.keys("alt+a")
    check(wizard.finish(), "%s: Sair ends the installed wizard" % label)
    wine.wait()


def wine_run(wine, *command):
    result = subprocess.run(list(command), env=wine.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wine.wait()
    return result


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
    wine = Wine(os.path.join(args.work, "wine"))
    wine.make()
    display = Display()
    try:
        return run(wine, display, args)
    finally:
        display.close()
        subprocess.run(["wineserver", "-k"], env=wine.env, stderr=subprocess.DEVNULL)


def registry_keys(wine):
    """Every key of the user's registry, as Wine keeps it on disk."""
    wine.wait()
    with open(os.path.join(wine.prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
        return {line.split("]")[0][1:] for line in f if line.startswith("[")}


def run(wine, display, args):
    home = os.path.join(wine.prefix, "drive_c", "users", getpass.getuser())
    user_windows = "C:\\users\\" + getpass.getuser()
    # Something of the user's own beside where the program goes: it must stay.
    local = os.path.join(home, "AppData", "Local")
    os.makedirs(os.path.join(local, "Programs", "Outro"), exist_ok=True)
    with open(os.path.join(local, "Programs", "Outro", "dados.txt"), "w") as f:
        f.write("do usuário")
    wine.wait()
    # The uninstaller runs from a copy of itself in the temporary folder, and
    # the system clears that; Wine's own folder changes as it likes.
    drive_c = os.path.join(wine.prefix, "drive_c")
    skip = (os.path.join(drive_c, "windows"), os.path.join(local, "Temp"), os.path.join(home, "Temp"))
    files_before = files_under(drive_c, skip)
    keys_before = registry_keys(wine)

    # The setup program carries the version information (UTF-16, as Windows
    # shows it under its properties) and speaks Portuguese.
    with open(args.setup, "rb") as f:
        setup = f.read()
    for name, value in (("ProductName", "Ordivex"), ("ProductVersion", args.version), ("CompanyName", "Ordivex")):
        # The name, its end and up to one character of padding, the value.
        pattern = re.escape(name.encode("utf-16-le")) + b"(\0\0){1,2}" + re.escape((value + "\0").encode("utf-16-le"))
        check(re.search(pattern, setup) is not None, "the setup program's %s is %s" % (name, value))

    result = wine_run(wine, "wine", windows_path(args.setup), "/S")
    check(result.returncode == 0, "the silent install succeeds (exit %d)" % result.returncode)

    folder = os.path.join(local, "Programs", "Ordivex")
    folder_windows = user_windows + "\\AppData\\Local\\Programs\\Ordivex"
    check(os.path.isdir(folder) and sorted(os.listdir(folder)) == INSTALLED,
          "installed into %%LOCALAPPDATA%%\\Programs\\Ordivex: %r" % (os.listdir(folder) if os.path.isdir(folder) else None))
    shortcut = os.path.join(home, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Ordivex.lnk")
    check(os.path.isfile(shortcut), "a Start-menu shortcut")
    if os.path.isfile(shortcut):
        with open(shortcut, "rb") as f:
            link = f.read()
        check("ordivex.exe".encode("utf-16-le") in link or b"ordivex.exe" in link, "the shortcut starts ordivex.exe")

    entry = registry(wine, UNINSTALL_KEY) or {}
    exe = folder_windows + "\\ordivex.exe"
    for name, value in (("DisplayName", "Ordivex"), ("DisplayVersion", args.version), ("Publisher", "Ordivex"),
                        ("DisplayIcon", '"%s",0' % exe), ("InstallLocation", folder_windows),
                        ("UninstallString", '"%s\\uninstall.exe"' % folder_windows)):
        check(entry.get(name, (None, None))[1] == value, "installed-programs entry %s: %r" % (name, entry.get(name)))
    size = entry.get("EstimatedSize", ("", 0))
    check(size[0] == "REG_DWORD" and size[1] > 100, "installed-programs entry size in KB: %r" % (size,))

    commands = []
    for key in MENU_KEYS:
        values = registry(wine, key) or {}
        check(values.get("", (None, None))[1] == "Catalogar com o Ordivex", "the context-menu entry %s: %r" % (key, values))
        command = (registry(wine, key + "\\command") or {}).get("", (None, ""))[1]
        check(command == '"%s" "%%1"' % exe, "the context-menu command %s: %r" % (key, command))
        commands.append(command)

    # As Explorer runs the entry: on a folder, and on a drive (its root, "R:\").
    source = os.path.join(home, "Fotos 2005")
    os.makedirs(source, exist_ok=True)
    drive = os.path.join(wine.prefix, "dosdevices", "r:")
    if not os.path.lexists(drive):
        os.symlink(source, drive)
    if all(commands):
        start_as_the_menu(wine, display, args, commands[0], user_windows + "\\Fotos 2005",
                          user_windows + "\\Fotos 2005", "folder")
        start_as_the_menu(wine, display, args, commands[1], "R:\\", "R:\\", "drive")

    # What the wizard keeps goes with it.
    wine_run(wine, "wine", "reg", "add", SETTINGS_KEY, "/v", "lastDestination", "/d", "C:\\", "/f")
    wine_run(wine, "wine", "reg", "add", SETTINGS_KEY + "\\options", "/v", "search", "/d", "true", "/f")

    result = wine_run(wine, "wine", windows_path(os.path.join(folder, "uninstall.exe")), "/S")
    check(result.returncode == 0, "the silent uninstall succeeds (exit %d)" % result.returncode)
    # The uninstaller runs from a copy of itself, which ends a moment later.
    deadline = time.time() + 30
    while os.path.exists(folder) and time.time() < deadline:
        time.sleep(0.5)
        wine.wait()
    check(not os.path.exists(folder), "no file of the program left: %r" % (os.listdir(folder) if os.path.exists(folder) else None))
    check(not os.path.exists(shortcut), "the shortcut removed")
    for key in [UNINSTALL_KEY, SETTINGS_KEY] + MENU_KEYS:
        check(registry(wine, key) is None, "the key %s removed" % key)
    check(os.path.isfile(os.path.join(local, "Programs", "Outro", "dados.txt")), "the user's own files stay")

    os.remove(drive)
    shutil.rmtree(source)
    files_after = files_under(drive_c, skip)
    check(files_after == files_before, "no file made or taken beyond the program's: made %r, taken %r"
          % (sorted(files_after - files_before), sorted(files_before - files_after)))
    keys_after = registry_keys(wine)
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
