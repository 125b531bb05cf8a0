#!/usr/bin/env bash
# Puts the Wayland protocol descriptions no Debian binary package carries into DEST:
# wlr-screencopy-unstable-v1.xml, from Debian's grim source package (apt-get source needs
# the deb-src entry install-deps.sh adds). Returns at once when DEST already has them.
#   wayland-protocols.sh DEST
set -euo pipefail
dest=$1
want=wlr-screencopy-unstable-v1.xml
[ -f "$dest/$want" ] && exit 0
mkdir -p "$dest"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

versions=$(apt-cache showsrc grim 2>/dev/null | sed -n 's/^Version: //p' | sort -rV)
for version in "" $versions; do
  if (cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "grim${version:+=$version}" >/dev/null 2>&1); then
    break
  fi
done
found=$(find "$work" -name "$want" | head -n1)
[ -n "$found" ] || { echo "wayland-protocols: cannot fetch $want from the grim source package" >&2; exit 1; }
cp "$found" "$dest/$want.tmp"
mv "$dest/$want.tmp" "$dest/$want"
