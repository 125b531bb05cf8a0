#!/usr/bin/env bash
# Runs the Windows benchmark of a build under Wine on a private 1920x1080 Xvfb.
#   bench-windows.sh [BUILD [WINE]]   (default build-win64 with /usr/lib/wine/wine64; a
#                                      32-bit build takes /usr/lib/wine/wine)
set -euo pipefail
build=${1:-build-win64}
wine=${2:-${WINE:-/usr/lib/wine/wine64}}
exe="$build/bench/win32/bench_hotkey_to_file.exe"
[ -f "$exe" ] || { echo "no $exe: build the Windows programs first (make windows)" >&2; exit 1; }
if ! "$wine" --version >/dev/null 2>&1; then
  echo "$build: not run, $wine cannot start on this machine (no 32-bit code runs here)"
  exit 0
fi
echo "$build:"

# Xvfb picks a free display itself and says which.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"

DISPLAY=":$display" bash "$(dirname "$0")/wine-run.sh" "$wine" "$(realpath "$build")/wineprefix" "$exe"
DISPLAY=":$display" WINEPREFIX="$(realpath "$build")/wineprefix" "$(dirname "$wine")/wineserver" -k || true
