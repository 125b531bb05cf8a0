#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build tree, quietly.
#   wine-run.sh WINE PREFIX PROGRAM.exe [ARGS...]
# WINE is the loader of the program's architecture (wine64, or the 32-bit wine). The
# prefix is created on first use as a 64-bit one, by wine64 beside it, where there is one
# (serialised: ctest starts tests in parallel).
set -euo pipefail
wine=$1
export WINEPREFIX=$2
shift 2
export WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      boot=$(dirname "$wine")/wine64
      [ -x "$boot" ] || boot=$wine
      "$boot" wineboot -i >/dev/null 2>&1
      "$(dirname "$wine")/wineserver" -w  # the registry is on disk once the server is gone
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
