#!/usr/bin/env bash
# Puts the Wayland protocol descriptions the build needs into DEST:
# - wlr-screencopy-unstable-v1.xml, from Debian's grim source package (apt-get source needs
#   the deb-src entry install-deps.sh adds), or Debian 13's where the mirror has none of
#   the release's;
# - ext-image-copy-capture-v1.xml, ext-image-capture-source-v1.xml and the
#   ext-foreign-toplevel-list-v1.xml the capture sources refer to: from the installed
#   wayland-protocols where it has them (1.37 and later: Debian 13), else from the
#   wayland-protocols package of bookworm-backports (XML only, architecture all), downloaded
#   with a private apt configuration: the system's sources stay as they are and nothing is
#   installed.
# Returns at once when DEST already has them.
#   wayland-protocols.sh DEST
set -euo pipefail
dest=$1
screencopy=wlr-screencopy-unstable-v1.xml
ext_paths=(staging/ext-image-copy-capture/ext-image-copy-capture-v1.xml
           staging/ext-image-capture-source/ext-image-capture-source-v1.xml
           staging/ext-foreign-toplevel-list/ext-foreign-toplevel-list-v1.xml)
missing=0
for want in "$screencopy" "${ext_paths[@]##*/}"; do
  [ -f "$dest/$want" ] || missing=1
done
[ "$missing" = 0 ] && exit 0
mkdir -p "$dest"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Moves a found file into DEST under its name, whole or not at all.
place() {
  cp "$1" "$dest/$2.tmp"
  mv "$dest/$2.tmp" "$dest/$2"
}

# A private apt state for one sources line: its own package lists and cache under $work,
# so the system's sources stay as they are and nothing is installed. Sets apt_private.
private_apt() { # $1: the sources line
  local apt_dir=$work/apt
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  echo "$1" >"$apt_dir/sources.list"
  apt_private=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
               -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
               -o Dir::State::Status=/dev/null -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  apt-get -qq --error-on=any "${apt_private[@]}" update >"$work/apt.log" 2>&1
}

if [ ! -f "$dest/$screencopy" ]; then
  mkdir "$work/grim"
  versions=$(apt-cache showsrc grim 2>/dev/null | sed -n 's/^Version: //p' | sort -rV)
  for version in "" $versions; do
    if (cd "$work/grim" && apt-get source -qq -o APT::Sandbox::User=root "grim${version:+=$version}" >/dev/null 2>&1); then
      break
    fi
  done
  found=$(find "$work/grim" -name "$screencopy" | head -n1)
  if [ -z "$found" ]; then
    # The mirror may keep no sources of a release still in the making (forky's gave 404):
    # then Debian 13's grim, whose protocol is the same version 3.
    if private_apt "deb-src http://deb.debian.org/debian trixie main"; then
      (cd "$work/grim" && apt-get source -qq "${apt_private[@]}" grim >/dev/null 2>&1) || true
    fi
    found=$(find "$work/grim" -name "$screencopy" | head -n1)
  fi
  [ -n "$found" ] || { echo "wayland-protocols: cannot fetch $screencopy from the grim source package" >&2; exit 1; }
  place "$found" "$screencopy"
fi

# All three from one version of the protocols: the installed one only when it has them all.
installed=$(pkg-config --variable=pkgdatadir wayland-protocols 2>/dev/null || true)
has_all=1
for path in "${ext_paths[@]}"; do
  [ -n "$installed" ] && [ -f "$installed/$path" ] || has_all=0
done
need_ext=0
for path in "${ext_paths[@]}"; do
  if [ -f "$dest/${path##*/}" ]; then continue; fi
  if [ "$has_all" = 1 ]; then place "$installed/$path" "${path##*/}"; else need_ext=1; fi
done
if [ "$need_ext" = 1 ]; then
  mkdir -p "$work/deb"
  failed() {
    echo "wayland-protocols: cannot download wayland-protocols from Debian's bookworm-backports" \
         "(deb.debian.org) for ${ext_paths[*]##*/}: $1" >&2
    exit 1
  }
  private_apt "deb http://deb.debian.org/debian bookworm-backports main" ||
    failed "apt-get update failed: $(tail -n3 "$work/apt.log")"
  (cd "$work/deb" && apt-get -qq "${apt_private[@]}" download wayland-protocols/bookworm-backports) \
    >"$work/apt.log" 2>&1 || failed "apt-get download failed: $(tail -n3 "$work/apt.log")"
  deb=$(find "$work/deb" -name 'wayland-protocols_*.deb' | head -n1)
  [ -n "$deb" ] || failed "no package was downloaded"
  dpkg-deb -x "$deb" "$work/tree"
  for path in "${ext_paths[@]}"; do
    found=$(find "$work/tree" -path "*/wayland-protocols/$path" | head -n1)
    [ -n "$found" ] || failed "the package has no $path"
    place "$found" "${path##*/}"
  done
fi
