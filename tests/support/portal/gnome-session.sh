#!/usr/bin/env bash
# A headless GNOME session for the tests, started as its unprivileged user on the buses and
# folders the caller's environment names (DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS,
# HOME, XDG_RUNTIME_DIR, WAYLAND_DISPLAY, XDG_DESKTOP_PORTAL_DIR, XDG_CURRENT_DESKTOP=GNOME):
# gnome-shell on a virtual monitor with known pixels, the screenshot permission stored for
# programs outside a sandbox, and the portal frontend; with `remote`, PipeWire and its
# session manager first (mutter's screen casts, which its remote input needs) and the shell
# in unsafe mode (its windows can be asked for through org.gnome.Shell.Eval). FOLDER/ready
# appears once the portal answers; the session lasts until this script ends, which ends
# what it started.
#   gnome-session.sh FOLDER WIDTH HEIGHT [remote]
set -euo pipefail
T=$1 WIDTH=$2 HEIGHT=$3 REMOTE=${4:-}
trap 'exit 143' TERM INT
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DESKTOP_PORTAL_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp /usr/share/xdg-desktop-portal/portals/gnome.portal /usr/share/xdg-desktop-portal/portals/gtk.portal \
  "$XDG_DESKTOP_PORTAL_DIR/"
# Known pixels: a plain background of a colour whose red differs from its blue; a session
# mode without the overview the shell would otherwise open at start; windows that appear
# at once, where they stay (no animation).
gsettings set org.gnome.desktop.background picture-uri ''
gsettings set org.gnome.desktop.background color-shading-type solid
gsettings set org.gnome.desktop.background primary-color '#1f6a3c'
gsettings set org.gnome.desktop.interface enable-animations false
mkdir -p "$T/share/gnome-shell/modes"
echo '{"parentMode": "user", "hasOverview": false}' >"$T/share/gnome-shell/modes/vantora-test.json"
shell_options=()
if [ "$REMOTE" = remote ]; then
  pipewire >"$T/pipewire.log" 2>&1 &
  for _ in $(seq 300); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
  wireplumber >"$T/wireplumber.log" 2>&1 &
  shell_options=(--unsafe-mode)
fi
XDG_DATA_DIRS="$T/share:/usr/share" gnome-shell --mode=vantora-test --headless --wayland --no-x11 \
  "${shell_options[@]}" --virtual-monitor "${WIDTH}x${HEIGHT}" --wayland-display="$WAYLAND_DISPLAY" \
  >"$T/shell.log" 2>&1 &
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "gnome-shell did not start"; exit 1; }
dbus-send --session --print-reply=literal --dest=org.freedesktop.impl.portal.PermissionStore \
  /org/freedesktop/impl/portal/PermissionStore org.freedesktop.impl.portal.PermissionStore.SetPermission \
  string:screenshot boolean:true string:screenshot string: array:string:yes >/dev/null
/usr/libexec/xdg-desktop-portal --replace >"$T/frontend.log" 2>&1 &
for _ in $(seq 600); do
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.Screenshot string:version \
    >/dev/null 2>&1 && break
  sleep 0.1
done
touch "$T/ready"
wait
