#!/usr/bin/env bash
# Completes command lines with ordivex-cli's bash completion, as a shell would
# when Tab is pressed at their end: sourced alone, and with bash-completion's
# helpers loaded as it is on a desktop.
set -uo pipefail
completion=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir alpha beta "my folder" -- -odd
touch alpha.txt

# Each case: the words on the line (the last is the one being completed), then
# what must be offered, separated by "=>". "|" stands for an empty word, "_"
# for a space inside a folder name.
cases=(
  "--d => --depth --details"
  "--dep => --depth"
  "--s => --search --shelf"
  "--no => --no-files"
  "- => --archives --depth --details --exclude --exclude-system --export --help --jobs --no-files --quiet --search --shelf --version"
  "--exp => --export"
  "--export | => csv json"
  "--export = j => json"
  "--exclude | =>"
  "--exclude '*.tmp' --exclude-s => --exclude-system"
  "--exclude x alpha b => beta"
  "--depth | => 0 1 2 3 4"
  "--depth = | => 0 1 2 3 4"
  "--depth 3 --q => --quiet"
  "--jobs | => 1 2 4 8 auto"
  "-j | => 1 2 4 8 auto"
  "--jobs = | => 1 2 4 8 auto"
  "-j 8 alpha b => beta"
  "a => alpha"
  "| => -odd alpha beta my_folder"
  "alpha b => beta"
  "--depth 2 alpha a => alpha"
  "--depth = 2 alpha a => alpha"
  "alpha beta | =>"
  "alpha beta name --q => --quiet"
  "-- - => -odd"
  "my => my_folder"
)

failures=0
run_cases() {
  local mode=$1 line words expected got
  for line in "${cases[@]}"; do
    read -r -a words <<<"${line%%=>*}"
    expected=${line#*=>}
    expected=${expected# }
    got=$(
      source "$completion"
      COMP_WORDS=(ordivex-cli "${words[@]//|/}")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE="${COMP_WORDS[*]}"
      COMP_POINT=${#COMP_LINE}
      _ordivex_cli
      printf '%s\n' "${COMPREPLY[@]}" | sed 's/ /_/g' | LC_ALL=C sort | tr '\n' ' '
    )
    got=${got% }
    if [ "$got" != "$expected" ]; then
      echo "FAIL ($mode): ordivex-cli ${line%%=>*}<Tab> offered [$got], expected [$expected]"
      failures=$((failures + 1))
    fi
  done
}

run_cases "sourced alone"
helpers=/usr/share/bash-completion/bash_completion
if [ -r "$helpers" ]; then
  # shellcheck source=/dev/null
  source "$helpers"
  run_cases "with bash-completion"
else
  echo "bash-completion is not installed: its helpers were not tried"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "all completions as expected"
