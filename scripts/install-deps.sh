#!/usr/bin/env bash
# Installs the Debian packages Vantora needs. Idempotent: asks apt-get only for what is
# missing and prints nothing when all is there.
#   install-deps.sh run    what building and running the program needs (make run, make install)
#   install-deps.sh test   that and the test, fuzz, benchmark and packaging tools, and the
#                          Windows cross-build with Wine (make test, make windows)
set -euo pipefail

RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config make
  zlib1g-dev libjpeg62-turbo-dev
  qt6-base-dev libxcb1-dev libxcb-shm0-dev libxcb-keysyms1-dev
  fonts-ipafont-gothic
  # the icon's PNG sizes are drawn from its SVG at build time
  librsvg2-bin
  # Wayland desktops: the KWin and portal roads over sd-bus; the portal's picture files are PNG
  libsystemd-dev libpng-dev
)

TEST_PACKAGES=(
  # frameworks, independent decoders, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libgif-dev
  clang libclang-rt-14-dev
  # end-to-end tests on a real X server
  netpbm libxcb-xkb-dev
  xvfb openbox xdotool x11-apps x11-utils xauth
  # benchmark comparison
  scrot
  libxcb-xtest0-dev
  # the Debian package: building it and checking it
  dpkg-dev fakeroot file lintian desktop-file-utils
  # KWin headless (its decoration, so a frame differs from the client area), a session
  # bus, and kbuildsycoca5 to register the desktop files that authorise the capture
  kwin-wayland kwin-style-breeze dbus libkf5service-bin
  # the native Wayland test window (libwayland-client, xdg-shell through wayland-scanner)
  libwayland-dev wayland-protocols libwayland-bin
  # the Windows program's tests under Wine: the Japanese locale
  locales
  # the portal road: the real portal frontend (with a fake backend of ours), and GNOME
  xdg-desktop-portal dbus-daemon
  gnome-shell xdg-desktop-portal-gnome xdg-desktop-portal-gtk libglib2.0-bin dbus-bin
)

# windows: the cross-build (make windows) and its tests under Wine, part of make test.
# The Windows libjpeg, libpng and giflib are built from Debian's source packages
# (apt-get source, which needs dpkg-dev and a deb-src entry: see below).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  libz-mingw-w64-dev nasm wine64 ccache dpkg-dev
  # the 32-bit programs run under Wine's 32-bit side (i386 architecture, added below)
  wine32:i386
  # the release archives: list and unpack them, read their icon and version resources back
  unzip icoutils
  # a Wine display with two monitors: Xorg's dummy driver has several RandR outputs
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
need_update=0
# Other installers may hold dpkg's lock: wait for it instead of failing.
APT_GET=(apt-get -o DPkg::Lock::Timeout=900)

# apt-get source needs a deb-src entry: mirror the system's own Debian entries when
# there is none (deb822 .sources files or the one-line sources.list form).
add_deb_src_entry() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ && return
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/' /etc/apt/sources.list.d/*.sources |
      sed -E 's/^Types:.*/Types: deb-src/' |
      $SUDO tee /etc/apt/sources.list.d/vantora-deb-src.sources >/dev/null
  else
    sed -nE 's/^deb (.*debian.*)/deb-src \1/p' /etc/apt/sources.list |
      $SUDO tee /etc/apt/sources.list.d/vantora-deb-src.list >/dev/null
  fi
  need_update=1
}

case "${1:-test}" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test)
    PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}")
    add_deb_src_entry
    # wine32:i386 comes from the i386 architecture of the same Debian entries.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      $SUDO dpkg --add-architecture i386
      need_update=1
    fi
    ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  if [ $need_update -eq 1 ]; then $SUDO "${APT_GET[@]}" update -qq; fi
else
  echo "Installing: ${missing[*]}"
  $SUDO "${APT_GET[@]}" update -qq
  $SUDO "${APT_GET[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives 932 (Shift-JIS), which
# the Windows program's tests under Wine run in. It is enabled in /etc/locale.gen, so that
# a package trigger that regenerates the locale archive later keeps it.
if [ "${1:-test}" = test ]; then
  if ! grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
    echo "Enabling the ja_JP.UTF-8 locale"
    if grep -qE '^# *ja_JP\.UTF-8 UTF-8$' /etc/locale.gen; then
      $SUDO sed -i -E 's/^# *(ja_JP\.UTF-8 UTF-8)$/\1/' /etc/locale.gen
    else
      echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
  elif ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    $SUDO locale-gen >/dev/null
  fi
fi
