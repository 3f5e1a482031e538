#!/usr/bin/env bash
# tools/install-packages against stand-ins for dpkg-query, apt-get, id and
# sudo, so nothing is installed: what it asks of apt-get when something is
# missing, nothing is installed, the package lists are locked, the update fails
# for another reason, or it runs as a user other than root.
set -euo pipefail
helper=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir "$stubs"

# Installed packages are those named in $work/installed, one a line.
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
grep -qx "${!#}" "$STUB_DIR/installed" && printf 'install ok installed' && exit 0
exit 1
EOF
# Each call is logged with the front end it was given. An update fails as a
# held lock does while $work/locked-updates counts down, or for good when
# $work/update-fails exists.
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get ${DEBIAN_FRONTEND:-unset} $*" >>"$STUB_DIR/log"
for word in "$@"; do
  if [ "$word" = update ]; then
    left=$(cat "$STUB_DIR/locked-updates" 2>/dev/null || echo 0)
    if [ "$left" -gt 0 ]; then
      echo $((left - 1)) >"$STUB_DIR/locked-updates"
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
      exit 100
    fi
    if [ -e "$STUB_DIR/update-fails" ]; then
      echo "E: The repository is not signed." >&2
      exit 100
    fi
  fi
done
EOF
cat >"$stubs/id" <<'EOF'
#!/usr/bin/env bash
echo "${STUB_UID:-0}"
EOF
# sudo drops the caller's environment, as it does by default.
cat >"$stubs/sudo" <<'EOF'
#!/usr/bin/env bash
echo "sudo" >>"$STUB_DIR/log"
exec env -u DEBIAN_FRONTEND "$@"
EOF
chmod +x "$stubs"/*

failures=0
check() {
  local name=$1 expected=$2 actual=$3
  if [ "$expected" = "$actual" ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name"
    echo "  expected: $expected"
    echo "  actual:   $actual"
    failures=$((failures + 1))
  fi
}

# run NAME UID INSTALLED LOCKED-UPDATES UPDATE-FAILS(0|1) PACKAGE...: leaves
# the exit status in $status and apt-get's calls in $calls.
run() {
  local uid=$2 installed=$3 locked=$4 update_fails=$5
  shift 5
  rm -f "$work/log" "$work/update-fails"
  : >"$work/log"
  tr ' ' '\n' <<<"$installed" >"$work/installed"
  echo "$locked" >"$work/locked-updates"
  [ "$update_fails" -eq 0 ] || touch "$work/update-fails"
  status=0
  STUB_DIR=$work STUB_UID=$uid PATH="$stubs:$PATH" bash "$helper" "$@" >"$work/out" 2>&1 || status=$?
  calls=$(cat "$work/log")
}

update="apt-get noninteractive -o DPkg::Lock::Timeout=600 update"
install="apt-get noninteractive -o DPkg::Lock::Timeout=600 install -y --no-install-recommends"

run nothing 0 "cmake g++" 0 0 cmake g++
check "nothing missing: apt-get is not called" "0|" "$status|$calls"

run missing 0 "cmake" 0 0 cmake g++ xvfb
check "two missing: one update, then only those two installed" \
  "0|$update
$install g++ xvfb" "$status|$calls"

run locked 0 "" 1 0 tree
check "lists locked: the update waits for the lock, then installs" \
  "0|$update
$update
$install tree" "$status|$calls"

run unsigned 0 "" 0 1 tree
check "update fails otherwise: nothing installed, failure reported" \
  "1|$update" "$([ "$status" -ne 0 ] && echo 1 || echo 0)|$calls"
grep -q "The repository is not signed" "$work/out" ||
  check "update fails otherwise: apt-get's own words shown" "shown" "$(cat "$work/out")"

run user 1000 "" 0 0 tree
check "not root: through sudo, the front end still non-interactive" \
  "0|sudo
$update
sudo
$install tree" "$status|$calls"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install-packages: all cases passed"
