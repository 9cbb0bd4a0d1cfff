#!/usr/bin/env bash
# frameturn.exe and frameturnb.exe under Wine, driven from outside as a
# person would drive them: the window where its design puts it, an angle,
# an axis and the layout typed and picked, the input chosen in the open
# dialog and the output in the save dialog (Windows' own), the closing
# message, and the bytes, which must be those the Linux frameturn-cli
# writes for the same inputs. Then the error boxes of an input chosen as
# the output and of a bad angle.
#
#   tests/wine/tool_windows.sh LINUX_CLI WINDOWS_BUILD_FOLDER
#
# See tests/wine/desktop.sh for the screen and the prefix it needs.
set -euo pipefail
linux_cli=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/wine/desktop.sh"

# The files lie on the prefix's drive C:, where a user keeps them.
work=$WINEPREFIX/drive_c/frameturn-test
dos='C:\frameturn-test'
rm -rf "$work"
mkdir -p "$work/linux"
cp "$here"/tests/data/*.geom "$work/"
log=$work/wine.log

# Wine notes the text of each system message box it shows: the error box's
# text is read there (Wine's boxes copy nothing on Ctrl+C).
program_pid=
start() {
  (cd "$work" && WINEDEBUG=trace+msgbox exec "$wine" "$build/tool/$1.exe") >>"$log" 2>&1 &
  program_pid=$!
}

# Checks the system's error box: captioned CAPTION, showing TEXT; closes it.
expect_error_box() {
  local id shown
  id=$(await_window "$1") || { fail "no error box \"$1\""; return; }
  shown=$(sed -n 's/.*MSGBOX_OnInit L"\(.*\)"$/\1/p' "$log" | tail -n 1)
  [ "$shown" = "$2" ] || fail "the error box showed \"$shown\", not \"$2\""
  focus "$id"
  keys Return
}

# Ends the program by closing its window, as a user does.
close_window() {
  focus "$1"
  keys alt+F4
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid" || true; return 0; }
    sleep 0.1
  done
  fail "$2 did not end when its window was closed"
  kill "$program_pid" 2>/dev/null || true
}

# The window's rect as Windows reports it is the design's exactly (the Qt
# Test programs check that under Wine); Wine's X window around it reaches
# 4 pixels further on the left, right and bottom.
check_place() {
  local id=$1 left=$2 top=$3 width=$4 height=$5 X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$X,$Y ${WIDTH}x$HEIGHT" = "$((left - 4)),$top $((width + 8))x$((height + 4))" ] ||
    fail "the window stands at $X,$Y ${WIDTH}x$HEIGHT on the X screen, not at $left,$top ${width}x$height"
}

# Answers the file dialog named TITLE with a full path.
choose_in_dialog() {
  local title=$1 path=$2 id
  id=$(await_window "$title") || { fail "no \"$title\" dialog"; return; }
  focus "$id"
  type_text "$path"
  keys Return
  await_no_window "$title" || fail "the \"$title\" dialog stayed"
}

# The Linux command line's output and count for the same inputs.
linux_run() {
  local out=$1
  shift
  "$linux_cli" --quiet "$@" "$work/linux/$out" 2>&1 | sed -n 's/ geometries\.$//p'
}

sample=g2bond-sample.geom

echo "== frameturn.exe"
start frameturn
form=$(await_window Form1)
check_place "$form" 428 185 448 256
focus "$form"
# The angle field has the focus; then the axis, and the check box at the end of the tab order.
keys ctrl+a
type_text 90
keys Tab Right Right Tab Tab Tab Tab space
keys shift+Tab shift+Tab space  # "Choose file"
choose_in_dialog Open "$dos\\$sample"
focus "$form"
keys Tab space  # "Save file"
choose_in_dialog "Save As" "$dos\\out.geom"
count=$(linux_run out.geom --bond-table --axis=z --angle=90 "$work/$sample")
expect_box "$(await_window frameturn)" frameturn "$count geometries."
cmp "$work/out.geom" "$work/linux/out.geom" || fail "frameturn.exe wrote other bytes than frameturn-cli"

# The input chosen as the output: refused, and the input stays as it was.
focus "$form"
keys space  # "Save file" has the focus again
choose_in_dialog "Save As" "$dos\\$sample"
expect_error_box frameturn "I/O error 32."
cmp "$work/$sample" "$here/tests/data/$sample" || fail "the input chosen as the output was changed"

# A bad angle.
focus "$form"
keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a
type_text abc
keys Tab Tab Tab Tab space
choose_in_dialog "Save As" "$dos\\bad-angle.geom"
expect_error_box frameturn "'abc' is not a valid floating point value."
close_window "$form" frameturn.exe

echo "== frameturnb.exe"
start frameturnb
form=$(await_window Form1)
check_place "$form" 192 107 409 218
focus "$form"
keys ctrl+a
type_text 30
keys Tab Right Tab Tab space  # the Y axis, then "Choose file"
choose_in_dialog Open "$dos\\$sample"
focus "$form"
keys Tab space
choose_in_dialog "Save As" "$dos\\outb.geom"
linux_run outb.geom --bond-table --axis=y --angle=30 "$work/$sample" >/dev/null
# Silent: the bytes, and no box.
for _ in $(seq 100); do
  cmp -s "$work/outb.geom" "$work/linux/outb.geom" && break
  sleep 0.1
done
cmp "$work/outb.geom" "$work/linux/outb.geom" || fail "frameturnb.exe wrote other bytes than frameturn-cli"
sleep 1
if xdotool search --onlyvisible --name '^frameturnb$' >/dev/null 2>&1; then
  fail "frameturnb.exe showed a box after its run"
fi
close_window "$form" frameturnb.exe

if [ "$failures" -ne 0 ]; then
  echo "tool windows under Wine: $failures failed; Wine's messages:"
  tail -n 20 "$log"
  exit 1
fi
rm -rf "$work"
echo "tool windows under Wine: all checks passed"
