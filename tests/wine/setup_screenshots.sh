#!/usr/bin/env bash
# Pictures of the setup program as Wine shows it, inside
# tests/wine/with-wine (scripts/windows-screenshots starts it there):
#   tests/wine/setup_screenshots.sh SETUP.exe X_SCREEN_TOOL OUTPUT_FOLDER
# setup-windows.png (the setup's last page, with its frame) and
# start-menu-windows.png (its Start-menu folder in Wine's Explorer).
set -euo pipefail
setup=$(realpath "$1")
x_screen=$(realpath "$2")
out=$(realpath "$3")
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/wine/desktop.sh"

# Saves the window ID, frame included, as PICTURE.
window_picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  "$x_screen" "$out/$2" --area="$X,$Y,$WIDTH,$HEIGHT" 2>/dev/null
  echo "$out/$2"
}

mkdir -p "$out"
"$wine" "$setup" </dev/null >/dev/null 2>&1 &
pid=$!
id=$(await_window "frameturn Setup")
# Welcome, licence, folder, Start-menu folder: the default button of each.
for _ in 1 2 3 4; do
  focus "$id"
  keys Return
  sleep 1
done
sleep 2  # the files are in, the last page painted
window_picture "$id" setup-windows.png
focus "$id"
keys Return
wait "$pid" || true

"$wine" explorer 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\frameturn' </dev/null >/dev/null 2>&1 &
pid=$!
id=$(await_window "frameturn")
sleep 2
window_picture "$id" start-menu-windows.png
focus "$id"
keys alt+F4
wait "$pid" || true
