#!/usr/bin/env bash
# The Debian package as `make package` makes it: its file list and control fields, the
# commands run from a root it is unpacked into, and Debian's own checkers on it.
# usage: PackageTest.sh CPACK CPACK_CONFIG WORK_DIR VERSION SAMPLE_MAKER LICENSE APP_ID
set -euo pipefail
cpack=$1 config=$2 work=$3 version=$4 sample_maker=$5 license=$6 app_id=$7

fail() { echo "package: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/vantora_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"

# Every file, and nothing else.
cat >"$work/expected" <<LIST
./usr/bin/vantora
./usr/bin/vantora-save
./usr/bin/vantora-shot
./usr/share/applications/$app_id.Shot.desktop
./usr/share/applications/$app_id.desktop
./usr/share/applications/vantora-shot.desktop
./usr/share/applications/vantora.desktop
./usr/share/doc/vantora/changelog.gz
./usr/share/doc/vantora/copyright
./usr/share/icons/hicolor/128x128/apps/vantora.png
./usr/share/icons/hicolor/48x48/apps/vantora.png
./usr/share/icons/hicolor/scalable/apps/vantora.svg
./usr/share/lintian/overrides/vantora
./usr/share/man/man1/vantora-save.1.gz
./usr/share/man/man1/vantora-shot.1.gz
./usr/share/man/man1/vantora.1.gz
./usr/share/vantora/ReadMe-ja.txt
./usr/share/vantora/ReadMe.txt
LIST
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/actual"
diff -u <(sort "$work/expected") "$work/actual" || fail "the file list differs"

[ "$(dpkg-deb -f "$deb" Package)" = vantora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libqt6widgets6 libjpeg62-turbo libxcb1 libsystemd0; do  # the font, and libraries found in the binaries (sd-bus: libsystemd0)
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Unpacked into a root of its own, the commands run from there.
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$sample_maker" "$work/sample.bmp"
"$root/usr/bin/vantora-save" "$work/sample.bmp" "$work/sample.png" || fail "installed vantora-save failed"
[[ "$(file -b "$work/sample.png")" == "PNG image data, 160 x 120, 8-bit/color RGB"* ]] || fail "not the PNG: $(file -b "$work/sample.png")"
"$root/usr/bin/vantora-shot" --help >"$work/help" || fail "installed vantora-shot --help failed"
grep -q "^usage: vantora-shot" "$work/help" || fail "no usage from vantora-shot --help: $(cat "$work/help")"

for size in 48 128; do
  [[ "$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantora.png")" == "PNG image data, $size x $size,"* ]] ||
    fail "the ${size} px icon is not ${size} px"
done
# The copyright file carries the licence's own words, line by line.
copyright="$root/usr/share/doc/vantora/copyright"
grep -q "^Copyright: 2026 The Vantora developers$" "$copyright" || fail "copyright holder"
tail -n +5 "$license" | while IFS= read -r line; do
  [ -z "$line" ] || grep -qxF " $line" "$copyright" || fail "copyright lacks the licence line: $line"
done
zcat "$root/usr/share/doc/vantora/changelog.gz" | head -1 | grep -q "^vantora ($version) " || fail "changelog version"

apps="$root/usr/share/applications"
# Entries named after the application id, and hidden copies under the old names (a key a
# user bound to one still starts the program).
for pair in "$app_id:vantora" vantora:vantora "$app_id.Shot:vantora-shot" vantora-shot:vantora-shot; do
  entry=${pair%%:*} program=${pair#*:}
  validation=$(desktop-file-validate "$apps/$entry.desktop" 2>&1) || fail "desktop-file-validate $entry: $validation"
  # Hints too: two main categories, for one, would show the program twice in some menus.
  if grep -qE "error|warning|hint" <<<"$validation"; then fail "desktop-file-validate $entry: $validation"; fi
  # KWin grants its screenshot service to the executable the entry's Exec names, as a full path.
  grep -qx "Exec=/usr/bin/$program" "$apps/$entry.desktop" || fail "$entry.desktop: Exec is not /usr/bin/$program"
  grep -qx "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2" "$apps/$entry.desktop" ||
    fail "$entry.desktop does not ask for KWin's screenshot service"
  # Only the window program's entry named after the id shows in the menu.
  shown=true
  [ "$entry" = "$app_id" ] || shown=false
  if [ "$shown" = true ]; then grep -qx "NoDisplay=true" "$apps/$entry.desktop" && fail "$entry does not show in the menu"
  else grep -qx "NoDisplay=true" "$apps/$entry.desktop" || fail "$entry shows in the menu"; fi
done
grep -q "^Name\[ja\]=" "$apps/$app_id.desktop" || fail "no Japanese name"
grep -q "^Categories=Graphics;$" "$apps/$app_id.desktop" || fail "categories"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
echo "package: $(basename "$deb") checked"
