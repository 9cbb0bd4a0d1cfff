#!/usr/bin/env bash
# Pictures of the setup program as Wine shows it, inside
# tests/wine/with-wine (scripts/windows-screenshots starts it there):
#   tests/wine/setup_screenshots.sh SETUP.exe X_SCREEN_TOOL OUTPUT_FOLDER
# setup-windows.png (the setup's last page, with its frame) and
# start-menu-windows.png (its Start-menu folder in Wine's Start menu) and
# start-menu-frameturn-windows.png (the screen once Frameturn is started
# there).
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

# Wine's desktop with its Start menu (one X window: the programs inside it
# are no windows of their own to xdotool), the setup's folder open in it.
"$wine" explorer /desktop=shell,1024x768 </dev/null >/dev/null 2>&1 &
pid=$!
sleep 5
xdotool mousemove 20 758 click 1  # Start
sleep 1
for place in "40 694" "140 694" "150 694" "235 694"; do  # Programs, frameturn, Frameturn
  xdotool mousemove $place
  sleep 1
done
"$x_screen" "$out/start-menu-windows.png" --area=0,576,512,192 2>/dev/null
echo "$out/start-menu-windows.png"
# Frameturn started there: its window, and its icon in the task bar.
xdotool click 1
sleep 5
"$x_screen" "$out/start-menu-frameturn-windows.png" 2>/dev/null
echo "$out/start-menu-frameturn-windows.png"
"$wine" explorer /desktop=shell,end </dev/null >/dev/null 2>&1 || true
kill "$pid" 2>/dev/null || true
wait "$pid" || true
