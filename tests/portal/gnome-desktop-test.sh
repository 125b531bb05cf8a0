#!/usr/bin/env bash
# vantora-shot on a headless GNOME session (gnome-shell on its own Wayland display, no
# X server), through the real screenshot portal and GNOME's backend for it:
#   - the whole desktop is saved as a PNG of the virtual monitor's size with the desktop's
#     known colours where they are on the screen, and the portal's own picture file is
#     removed (nothing is left in the home folder);
#   - a window request ends with the clear message, exit status 1, and no file.
# The session gets a private system bus and session bus and runs as an unprivileged user
# (gnome-shell refuses to run as root); the screenshot permission is stored beforehand,
# as the desktop would after the user allowed it once; the portal backends are chosen
# explicitly (only GNOME's and the GTK one for the access dialog).
#   gnome-desktop-test.sh VANTORA_SHOT GNOME_SESSION_SCRIPT
set -euo pipefail
SHOT=$(readlink -f "$1")
SESSION_SCRIPT=$(readlink -f "$2")
WIDTH=800 HEIGHT=600

T=$(mktemp -d /tmp/vantora-gnome-XXXXXX)
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$T"
  chmod 755 "$T"
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# Everything of the session runs in a process group of its own, ended as a whole.
cleanup() {
  local status=$?
  if [ -f "$T/session.pgid" ]; then kill -TERM -- "-$(cat "$T/session.pgid")" 2>/dev/null || true; fi
  sleep 0.5
  if [ -f "$T/session.pgid" ]; then kill -KILL -- "-$(cat "$T/session.pgid")" 2>/dev/null || true; fi
  if [ $status -ne 0 ]; then
    for log in shell frontend; do echo "--- $log.log"; tail -n 30 "$T/$log.log" 2>/dev/null || true; done
  fi
  rm -rf "$T"
}
trap cleanup EXIT

cat > "$T/session.sh" <<'SESSION'
#!/usr/bin/env bash
# The GNOME session, as the unprivileged user: buses, then the shell and the portal.
set -euo pipefail
T=$1 WIDTH=$2 HEIGHT=$3 SESSION_SCRIPT=$4
echo $$ > "$T/session.pgid"
mkdir -p "$T/out"
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SYSTEM_BUS_ADDRESS" >"$T/system-bus.log" 2>&1 &
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$T/session-bus.log" 2>&1 &
for _ in $(seq 100); do [ -S "$T/session_bus" ] && [ -S "$T/system_bus" ] && break; sleep 0.1; done
bash "$SESSION_SCRIPT" "$T" "$WIDTH" "$HEIGHT"
SESSION
chmod 755 "$T/session.sh"

export HOME=$T/home XDG_RUNTIME_DIR=$T/run XDG_CONFIG_HOME=$T/config XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_DESKTOP_PORTAL_DIR=$T/portals WAYLAND_DISPLAY=vantora-gnome
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$T/system_bus DBUS_SESSION_BUS_ADDRESS=unix:path=$T/session_bus
unset DISPLAY SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE
setsid "${RUN_AS[@]}" "$T/session.sh" "$T" $WIDTH $HEIGHT "$SESSION_SCRIPT" >"$T/session.log" 2>&1 &
for _ in $(seq 600); do [ -f "$T/ready" ] && break; sleep 0.1; done
[ -f "$T/ready" ] || { echo "FAIL: the GNOME session did not come up"; cat "$T/session.log"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
# The pixel at (x, y) of a PNG file as "R G B".
pixel() { pamcut -left "$2" -top "$3" -width 1 -height 1 "$1" | pnmtoplainpnm | tail -n 1 | xargs; }
# In Japanese, the program's own language, whatever the caller's is.
shot() { LANGUAGE=ja LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "${RUN_AS[@]}" "$SHOT" --folder "$T/out" "$@"; }

# The whole desktop: one PNG of the monitor's size, and the portal's file is gone.
path=$(shot --area desktop --format png) || fail "the desktop capture failed"
[ "$path" = "$T/out/1-.png" ] || fail "unexpected path $path"
pngtopnm "$path" >"$T/shot.ppm"
size=$(pamfile "$T/shot.ppm")
case "$size" in *"$WIDTH by $HEIGHT "*) ;; *) fail "the picture is $size, the monitor ${WIDTH}x${HEIGHT}" ;; esac
# The background below, the shell's black top bar above: colours and rows the right way.
for xy in "10 $((HEIGHT - 10))" "$((WIDTH - 10)) $((HEIGHT / 2))"; do
  [ "$(pixel "$T/shot.ppm" $xy)" = "31 106 60" ] || fail "background at $xy is $(pixel "$T/shot.ppm" $xy)"
done
top=$(pixel "$T/shot.ppm" $((WIDTH * 3 / 4)) 4)
[ "$top" = "0 0 0" ] || fail "the top bar is $top"
left=$(find "$HOME" -name '*.png' | wc -l)
[ "$left" -eq 0 ] || fail "the portal's picture was left in the home folder"

# A window request: the clear message, exit status 1, no file.
if message=$(shot --area window --format png 2>&1); then fail "a window capture succeeded: $message"; fi
case "$message" in
  *このデスクトップではアクティブなウィンドウをキャプチャできません。保存していません*) ;;
  *) fail "unexpected message: $message" ;;
esac
[ ! -e "$T/out/2-.png" ] || fail "a window request saved a file"
[ "$(ls "$T/out" | wc -l)" -eq 1 ] || fail "a window request left a file"

# The next press works.
path=$(shot --area desktop --format bmp) || fail "the capture after the refusal failed"
[ "$path" = "$T/out/1-.bmp" ] || fail "unexpected path $path"
echo "PASS"
