#!/usr/bin/env bash
# The wizard started where no display can be reached: one line on stderr that
# says so, nothing else, exit status 1 (not Qt's abort).
set -uo pipefail
wizard=$1

failures=0
# A display number no X server here answers on.
number=4093
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done

check() {
  local what=$1 expected=$2
  shift 2
  local err status
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" timeout 60 "$wizard" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [ "$err" != "$expected" ]; then
    echo "FAIL: $what: exit $status, stderr:"
    printf '%s\n' "$err" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

check "no display set" \
  "ordivex: não há tela gráfica (DISPLAY não definida): o assistente precisa de uma sessão gráfica" \
  -u DISPLAY
check "a display nobody answers on" \
  "ordivex: não foi possível abrir a tela gráfica \":$number\": o assistente precisa de uma sessão gráfica" \
  DISPLAY=":$number"

[ "$failures" -eq 0 ]
