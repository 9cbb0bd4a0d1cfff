#!/usr/bin/env bash
# Pictures of the three Windows windows as Wine shows them, inside
# tests/wine/with-wine (scripts/windows-screenshots starts it there):
#   tests/wine/screenshots.sh WINDOWS_BUILD X_SCREEN_TOOL OUTPUT_FOLDER
# frameturn-windows.png and frameturnb-windows.png (each window with its
# frame), installer-windows.png (the whole screen).
set -euo pipefail
build=$(realpath "$1")
x_screen=$(realpath "$2")
out=$(realpath "$3")
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/wine/desktop.sh"

# Starts PROGRAM, saves its window (or the whole screen) as PICTURE, and closes it.
picture() {
  local program=$1 picture=$2 whole=$3 pid id X Y WIDTH HEIGHT SCREEN WINDOW area=()
  (cd "$WINEPREFIX/drive_c" && exec "$wine" "$build/$program") >/dev/null 2>&1 &
  pid=$!
  id=$(await_window Form1)
  focus "$id"
  sleep 1  # painted
  eval "$(xdotool getwindowgeometry --shell "$id")"
  $whole || area=(--area="$X,$Y,$WIDTH,$HEIGHT")
  "$x_screen" "$out/$picture" "${area[@]}" 2>/dev/null
  keys alt+F4
  wait "$pid" || true
  echo "$out/$picture"
}

mkdir -p "$out"
picture tool/frameturn.exe frameturn-windows.png false
picture tool/frameturnb.exe frameturnb-windows.png false
picture installer/installer.exe installer-windows.png true
