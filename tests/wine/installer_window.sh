#!/usr/bin/env bash
# installer.exe under Wine, driven from outside as a person would: started
# in a package folder on a drive of the prefix (D:, as from a CD), its
# painted window checked on the screen at the columns whose colours are
# known, then Install: the two information messages, the window closes,
# and c:\zun95 holds CONFIG.ZUN (in the prefix's ANSI code page), the
# three folders and the copies, the fonts in c:\windows\Fonts. A second
# installation into a target with a letter outside ASCII shows the code
# page in CONFIG.ZUN's bytes.
#
#   tests/wine/installer_window.sh WINDOWS_BUILD_FOLDER X_SCREEN_TOOL
#
# The screen must be 1024x768. See tests/wine/desktop.sh for the rest.
set -euo pipefail
build=$(realpath "$1")
x_screen=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/wine/desktop.sh"

media=$(mktemp -d "${TMPDIR:-/tmp}/frameturn-media-XXXXXX")
trap 'rm -rf "$media"; rm -f "$WINEPREFIX/dosdevices/d:"' EXIT
ln -sfn "$media" "$WINEPREFIX/dosdevices/d:"
package=$media/ZUN95
mkdir "$package"
files=(zun95.exe peptide.zip fragment.zip xyz.zip xyplane.xyz cetimes.ttf cetimebd.ttf cetimebi.ttf cetimesi.ttf)
for name in "${files[@]}"; do
  printf 'contents of %s\r\n' "$name" >"$package/$name"
done
drive_c=$WINEPREFIX/drive_c
fonts=$drive_c/windows/Fonts
log=$media/wine.log

# Installs into TARGET (typed over the default unless empty).
install() {
  local target=$1 form pid
  (cd "$package" && exec "$wine" "$build/installer/installer.exe") >>"$log" 2>&1 &
  pid=$!
  form=$(await_window Form1)
  focus "$form"
  if [ -n "$target" ]; then
    keys ctrl+a
    type_text "$target"
  fi
  keys Tab Tab space  # "browse", then "Install"
  expect_box "$(await_window Information)" Information \
    "Unzip manually fragment.zip peptide.zip and xyz.zip in the subdirectories of ${target:-c:\\zun95}"
  expect_box "$(await_window Information)" Information "Installation finished"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the installer did not close after installing"
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || true
}

echo "== installer.exe: the painted window at 1024x768"
(cd "$package" && exec "$wine" "$build/installer/installer.exe") >>"$log" 2>&1 &
pid=$!
form=$(await_window Form1)
eval "$(xdotool getwindowgeometry --shell "$form")"
[ "$X,$Y ${WIDTH}x$HEIGHT" = "0,0 1024x768" ] || fail "the window covers $X,$Y ${WIDTH}x$HEIGHT, not the screen"
sleep 1
# Column, row, colour: navy where no stripe is drawn (column 0 and above
# the ellipse), the stripes' colours at an eighth, a quarter and the
# centre of the width and in the right half; rows clear of the controls.
expected="0,384 0 0 128
128,100 0 0 128
128,384 64 0 64
256,384 128 0 0
512,700 0 0 128
512,767 0 0 128
768,384 128 0 0
896,384 64 0 64
1023,384 0 0 128"
shown=$("$x_screen" "$media/installer.png" $(echo "$expected" | cut -d' ' -f1) 2>/dev/null)
[ "$shown" = "$expected" ] || fail "the painted colours differ:$(diff <(echo "$expected") <(echo "$shown") | sed 's/^/  /')"
focus "$form"
keys Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Esc did not close the installer"
wait "$pid" || true

echo "== installer.exe: Install from D:\\ZUN95 into c:\\zun95"
install ""
target=$drive_c/zun95
expected_config=$(printf '%s\r\n' "Configuration file for the program" "----------------------------------" \
  "ZUN DIR" 'c:\zun95' "FRAGMENT DIR" 'c:\zun95\FRAGMENT' "PEPTIDE DIR" 'c:\zun95\PEPTIDE' \
  "DEFAULT DIR" 'c:\zun95\xyz' "END" | od -An -tx1)
[ "$(od -An -tx1 "$target/CONFIG.ZUN" 2>/dev/null)" = "$expected_config" ] || fail "CONFIG.ZUN is not as expected"
[ "$(stat -c %s "$target/CONFIG.ZUN" 2>/dev/null)" = 187 ] || fail "CONFIG.ZUN is not 187 bytes long"
for folder in peptide xyz fragment; do
  [ -d "$target/$folder" ] || fail "the folder $folder was not made"
done
copies=("zun95.exe:$target/zun95.exe" "peptide.zip:$target/peptide/peptide.zip"
        "fragment.zip:$target/fragment/fragment.zip" "xyz.zip:$target/xyz/xyz.zip"
        "xyplane.xyz:$target/xyplane.xyz" "cetimes.ttf:$fonts/cetimes.ttf" "cetimebd.ttf:$fonts/cetimebd.ttf"
        "cetimebi.ttf:$fonts/cetimebi.ttf" "cetimesi.ttf:$fonts/cetimesi.ttf")
for copy in "${copies[@]}"; do
  cmp -s "$package/${copy%%:*}" "${copy#*:}" || fail "${copy%%:*} was not copied to ${copy#*:}"
done
ls "$drive_c/windows" | grep -qx fonts && fail "a second fonts folder was made beside Fonts"

echo "== installer.exe: CONFIG.ZUN in the ANSI code page"
install 'c:\Müller'
# Code page 1252, as Wine gives LC_ALL=C: ü is FC.
config=$(find "$drive_c" -maxdepth 2 -name CONFIG.ZUN -path '*ller*' | head -n 1)
grep -q $'^c:\\\\M\xfcller\r$' "$config" 2>/dev/null || fail "CONFIG.ZUN does not name c:\\Müller in code page 1252"

if [ "$failures" -ne 0 ]; then
  echo "installer under Wine: $failures failed; Wine's messages:"
  tail -n 20 "$log"
  exit 1
fi
echo "installer under Wine: all checks passed"
