#!/usr/bin/env bash
# Each program's manual page and its --help agree on the options: the page's OPTIONS
# section describes every option --help prints, and no option --help does not print. The
# page is read as groff renders it, so roff's escapes (\-) do not hide an option.
#   ManPageOptionsTest.sh MAN_DIR PROGRAM...   (PROGRAM's page is MAN_DIR/<name>.1)
set -euo pipefail
man_dir=$1
shift

fail() { echo "man pages: $*" >&2; exit 1; }
command -v groff >/dev/null || fail "groff is not installed (it renders the pages)"

# The options a text names, one a line: -x or --word standing alone (not inside a
# hyphenated word such as half-written, nor a lone "-").
options() { { grep -oE -e '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' || true; } | sed -E 's/^[^-]*//' | sort -u; }

for program in "$@"; do
  name=$(basename "$program")
  page=$man_dir/$name.1
  [ -f "$page" ] || fail "no page $page for $name"
  # In English, with no display or session to lean on: --help needs neither.
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE= LC_ALL=C "$program" --help) ||
    fail "$name --help ended with status $?"
  printed=$(options <<<"$help")
  [ -n "$printed" ] || fail "$name --help names no option: $help"

  # No hyphenation and long lines, so an option is never split at a line's end; the
  # OPTIONS section runs from its heading to the next one (headings start the line).
  rendered=$(groff -man -Tascii -rHY=0 -rLL=400n -P -cbou "$page" 2>&1) || fail "groff cannot render $page: $rendered"
  described=$(awk '/^[^[:space:]]/ { inside = ($0 == "OPTIONS"); next } inside' <<<"$rendered" | options)
  [ -n "$described" ] || fail "$name.1 has no OPTIONS section naming an option"

  undescribed=$(comm -23 <(echo "$printed") <(echo "$described") | paste -sd' ')
  stale=$(comm -13 <(echo "$printed") <(echo "$described") | paste -sd' ')
  [ -z "$undescribed" ] || fail "$name.1's OPTIONS lack what $name --help prints: $undescribed"
  [ -z "$stale" ] || fail "$name.1's OPTIONS describe what $name --help does not print: $stale"
  echo "$name: the $(wc -l <<<"$printed") options of --help are those $name.1 describes"
done
