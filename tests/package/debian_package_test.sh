#!/usr/bin/env bash
# Builds the Debian package with tools/package, checks it with lintian,
# desktop-file-validate and appstreamcli, installs it with apt-get, uses what
# it installed, purges it and checks that none of its files is left.
# It installs into the running system, so it needs root (or sudo without a
# password) and Debian's package tools; elsewhere it is skipped (exit 77).
set -euo pipefail
source_dir=$1

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}
step() {
  echo "== $*"
}

command -v dpkg >/dev/null && command -v apt-get >/dev/null ||
  skip "no dpkg or apt-get: this is not a Debian system"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    skip "installing a package needs root, or sudo without a password"
  fi
fi
package_state() {
  dpkg-query -W -f='${db:Status-Status}' ordivex 2>/dev/null || true
}
case $(package_state) in
  '' | not-installed) ;;
  *) skip "ordivex is installed on this system already; the test would replace and" \
          "remove it (apt-get purge ordivex lets it run)" ;;
esac
for tool in lintian desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run bash tools/setup"
done

apt_get() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -y "$@"
}

work=$(mktemp -d)
pulled=()
installed=''
cleanup() {
  if [ -n "$installed" ] && [ "$(package_state)" != not-installed ] && [ -n "$(package_state)" ]; then
    echo "== removing the package after a failure"
    apt_get purge ordivex "${pulled[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

step "building the package with tools/package"
bash "$source_dir/tools/package" >"$work/package.log" 2>&1 || {
  cat "$work/package.log"
  fail "tools/package failed"
}
deb=$(tail -n 1 "$work/package.log")
version=$(dpkg-deb -f "$deb" Version)
architecture=$(dpkg --print-architecture)
echo "$deb"
[ "$(basename "$deb")" = "ordivex_${version}_${architecture}.deb" ] ||
  fail "the package file is not named ordivex_${version}_${architecture}.deb"
project_version=$(sed -nE 's/^project\(Ordivex VERSION ([0-9.]+).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$version" = "$project_version" ] ||
  fail "the package's version $version is not the project's $project_version"

step "control fields"
dpkg-deb -f "$deb" Package Version Maintainer Depends Recommends Section
# Found by dpkg-shlibdeps from what the programs are linked against.
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | awk '{ print $1 }' >"$work/depends"
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6svg6; do
  grep -qxF "$library" "$work/depends" || fail "Depends does not name $library"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"

step "contents"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/bin/ordivex
  /usr/bin/ordivex-cli
  /usr/share/applications/ordivex.desktop
  /usr/share/metainfo/org.ordivex.ordivex.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/ordivex.svg
  /usr/share/man/man1/ordivex.1.gz
  /usr/share/man/man1/ordivex-cli.1.gz
  /usr/share/bash-completion/completions/ordivex-cli
  /usr/share/doc/ordivex/copyright
  /usr/share/doc/ordivex/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/ordivex.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package does not hold $path"
done
echo "${#expected[@]} expected files present"

step "lintian"
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

step "desktop entry, metadata and icons"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/ordivex.desktop"
bash "$source_dir/tests/package/desktop_entry_test.sh" "$work/root/usr/share/applications/ordivex.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.ordivex.ordivex.metainfo.xml"
appstreamcli validate-tree --no-net "$work/root"
for size in 16 32 48 64 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/ordivex.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not a PNG of that size"
done

step "apt-get install ./$(basename "$deb")"
cd "$(dirname "$deb")"
# Whatever apt brings in beside ordivex goes again with it.
mapfile -t pulled < <(apt_get -s install "./$(basename "$deb")" |
  awk '$1 == "Inst" && $2 != "ordivex" { print $2 }')
[ ${#pulled[@]} -eq 0 ] || echo "also installs: ${pulled[*]}"
installed=yes
apt_get install "./$(basename "$deb")" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "apt-get install failed"
}
[ "$(package_state)" = installed ] || fail "ordivex is not installed after apt-get install"
cd "$work"

step "the installed ordivex-cli"
[ "$(/usr/bin/ordivex-cli --version)" = "ordivex-cli $version" ] ||
  fail "ordivex-cli --version says '$(/usr/bin/ordivex-cli --version)', not the package's $version"
mkdir -p source/Fotos/2005 destination
echo a >source/notes.txt
echo b >source/Fotos/b.txt
echo c >source/Fotos/2005/c.txt
top=$(/usr/bin/ordivex-cli --depth 1 --quiet source destination Catalogue)
[ "$top" = "$work/destination/Catalogue/Lista.html" ] || fail "ordivex-cli printed '$top'"
grep -q "sub/Fotos/Lista.html" "$top" || fail "the top page does not link to Fotos"
grep -q "notes.txt" "$top" || fail "the top page does not list notes.txt"
grep -q "b.txt" destination/Catalogue/sub/Fotos/Lista.html || fail "Fotos' page does not list b.txt"
[ -f destination/Catalogue/res/estilo.css ] || fail "no style sheet"
[ ! -e destination/Catalogue/sub/Fotos/sub ] || fail "a page below the depth asked for"
echo "$top"

step "the installed wizard, offscreen"
# Started, it stays up until closed: still running after some seconds, it is
# stopped by timeout, which then exits with 124.
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" timeout 5 /usr/bin/ordivex \
  >"$work/wizard.log" 2>&1 || status=$?
cat "$work/wizard.log"
[ "$status" -eq 124 ] || fail "the wizard ended by itself with status $status"
echo "the wizard was up after 5 s and was closed"

step "man -w"
for page in ordivex-cli ordivex; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page")"
  man -w "$page"
done
MANWIDTH=80 man ordivex-cli 2>/dev/null | grep -q -- "--no-files" || fail "man ordivex-cli does not read"

step "bash completion"
bash -c 'source /usr/share/bash-completion/completions/ordivex-cli && complete -p ordivex-cli' ||
  fail "the completion does not register"

step "apt-get purge ordivex"
mapfile -t files < <(dpkg-query -L ordivex)
apt_get purge ordivex "${pulled[@]}" >"$work/purge.log" 2>&1 || {
  cat "$work/purge.log"
  fail "apt-get purge failed"
}
installed=''
case $(package_state) in
  '' | not-installed) ;;
  *) fail "dpkg still knows ordivex as $(package_state)" ;;
esac
left=()
for path in "${files[@]}"; do
  if [ -L "$path" ] || [ -f "$path" ] || { [ -d "$path" ] && [[ $path == *ordivex* ]]; }; then
    left+=("$path")
  fi
done
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
echo "none of the package's ${#files[@]} paths is left"
