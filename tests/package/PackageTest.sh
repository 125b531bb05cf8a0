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

# Every file, and nothing else. The icon at each of the icon theme's sizes.
icon_sizes="16 24 32 48 64 128 256"
{
  cat <<LIST
./usr/bin/vantora
./usr/bin/vantora-save
./usr/bin/vantora-shot
./usr/share/applications/$app_id.Shot.desktop
./usr/share/applications/$app_id.desktop
./usr/share/doc/vantora/changelog.gz
./usr/share/doc/vantora/copyright
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/lintian/overrides/vantora
./usr/share/man/man1/vantora-save.1.gz
./usr/share/man/man1/vantora-shot.1.gz
./usr/share/man/man1/vantora.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
./usr/share/vantora/ReadMe-ja.txt
./usr/share/vantora/ReadMe.txt
LIST
  for size in $icon_sizes; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
} >"$work/expected"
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

for size in $icon_sizes; do
  [[ "$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")" == "PNG image data, $size x $size,"* ]] ||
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
# One entry per program, named after the id: the window program's in the menu, and
# vantora-shot's hidden (KWin grants its screenshot service through it).
for pair in "$app_id:vantora" "$app_id.Shot:vantora-shot"; do
  entry=${pair%%:*} program=${pair#*:}
  validation=$(desktop-file-validate "$apps/$entry.desktop" 2>&1) || fail "desktop-file-validate $entry: $validation"
  # Hints too: two main categories, for one, would show the program twice in some menus.
  if grep -qE "error|warning|hint" <<<"$validation"; then fail "desktop-file-validate $entry: $validation"; fi
  # KWin grants its screenshot service to the executable the entry's Exec names, as a full path.
  grep -qx "Exec=/usr/bin/$program" "$apps/$entry.desktop" || fail "$entry.desktop: Exec is not /usr/bin/$program"
  grep -qx "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2" "$apps/$entry.desktop" ||
    fail "$entry.desktop does not ask for KWin's screenshot service"
  # The icon it names is the package's, at every size.
  icon=$(sed -n 's/^Icon=//p' "$apps/$entry.desktop")
  for size in $icon_sizes; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "$entry.desktop: no ${size} px icon $icon"
  done
done
main="$apps/$app_id.desktop"
grep -qx "NoDisplay=true" "$main" && fail "$app_id does not show in the menu"
grep -qx "NoDisplay=true" "$apps/$app_id.Shot.desktop" || fail "$app_id.Shot shows in the menu"
grep -q "^Name\[ja\]=" "$main" || fail "no Japanese name"
grep -q "^Categories=Graphics;$" "$main" || fail "categories"
for word in screenshot capture "print screen"; do
  grep -q "^Keywords=\(.*;\)\?$word;" "$main" || fail "Keywords lack $word"
done
# The menu entry's action saves the whole desktop through vantora-shot, named in English and
# Japanese.
grep -qx "Actions=capture-desktop;" "$main" || fail "no desktop action"
action=$(sed -n '/^\[Desktop Action capture-desktop\]$/,/^\[/p' "$main")
grep -qx "Exec=/usr/bin/vantora-shot --area desktop" <<<"$action" || fail "the action's Exec: $action"
grep -qx "Name=Capture the whole desktop" <<<"$action" || fail "the action's name: $action"
grep -q "^Name\[ja\]=." <<<"$action" || fail "the action has no Japanese name: $action"

# The AppStream metainfo: valid to appstreamcli (without the network: the screenshots' URLs
# are not fetched), with nothing it reports as worth knowing either, but for the developer
# tag that AppStream before 1.0 does not know. Its releases are the changelog's, newest first.
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $validation"
if grep -E "^[EWI]: " <<<"$validation" | grep -vq ": unknown-tag developer$"; then
  fail "appstreamcli validate: $validation"
fi
grep -qx "  <id>$app_id</id>" "$metainfo" || fail "metainfo: the id"
grep -qx "  <launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "metainfo: the launchable"
[ "$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1)" = "<release version=\"$version\"" ] ||
  fail "metainfo: the newest release is not $version"
[ "$(grep -c '<release ' "$metainfo")" = "$(zcat "$root/usr/share/doc/vantora/changelog.gz" | grep -c '^vantora (')" ] ||
  fail "metainfo: not one release per changelog entry"
# It provides exactly the package's commands, and shows the README's pictures.
diff -u <(ls "$root/usr/bin" | sort) <(sed -n 's|^ *<binary>\(.*\)</binary>$|\1|p' "$metainfo" | sort) ||
  fail "metainfo: the binaries differ from the package's"
pictures=$(sed -n 's|^ *<image[^>]*>.*/\([^/]*\)</image>$|\1|p' "$metainfo")
[ -n "$pictures" ] || fail "metainfo: no screenshot"
for picture in $pictures; do
  [ -f "$(dirname "$license")/docs/$picture" ] || fail "metainfo: $picture is not one of docs/"
done

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
echo "package: $(basename "$deb") checked"
