#!/usr/bin/env bash
# Every option and exit status that `ordivex-cli --help` names must be in the
# manual page, and every option in the shell completion and the Windows ZIP's
# read-me; the pages must format without a warning (as lintian checks them).
set -uo pipefail
cli=$1
man_dir=$2
completion=$3
windows_readme=$4
manual=$man_dir/ordivex-cli.1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

help=$("$cli" --help) || fail "ordivex-cli --help failed"

# The long options, as the help lists them.
mapfile -t options < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[ ${#options[@]} -ge 3 ] || fail "found only ${#options[@]} options in --help: ${options[*]}"
for option in "${options[@]}"; do
  grep -qF -- "${option//-/\\-}" "$manual" || fail "the manual page does not describe $option"
  [ "$option" = --help ] || [ "$option" = --version ] ||
    grep -qE -- "(^|[ '])$option( |'|$)" "$completion" || fail "the completion does not offer $option"
  grep -qE -- "(^| )$option( |$)" "$windows_readme" || fail "the Windows read-me does not list $option"
done
# The short forms too, in the read-me as the help gives them ("-j, --jobs").
mapfile -t short_forms < <(grep -oE -- '(^| )-[a-z], --[a-z-]+' <<<"$help" | sed 's/^ //' | sort -u)
for form in "${short_forms[@]}"; do
  grep -qF -- "$form" "$windows_readme" || fail "the Windows read-me does not list $form"
done

# The exit statuses: the numbers in the help's "Exit status" paragraph, each an
# item of the page's EXIT STATUS section.
statuses=$(sed -n '/^Exit status/,/^$/p' <<<"$help" | grep -oE '\b[0-9]+\b' | sort -u)
[ -n "$statuses" ] || fail "no exit status in --help"
section=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$manual")
for status in $statuses; do
  grep -qx "\.B $status" <<<"$section" || fail "the manual page's EXIT STATUS does not list $status"
done

if command -v man >/dev/null; then
  for page in "$man_dir"/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page") formats with warnings: $warnings"
  done
else
  echo "man is not installed: the pages' formatting was not checked"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "manual page and completion cover: ${options[*]}; exit statuses: $(echo $statuses)"
