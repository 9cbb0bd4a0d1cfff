# Sourced by the tests that drive Windows programs under Wine from outside,
# as a person would: keys and clicks through the X server (xdotool), text
# read back from the boxes through the clipboard (Ctrl+C copies a box's
# caption, text and buttons, in Windows' system boxes and in Qt's alike).
#
# Needs DISPLAY (a screen without a window manager: Wine draws the frames)
# and WINEPREFIX, with its wineserver running.

wine=${WINE_LOADER:-/usr/lib/wine/wine64}
failures=0

fail() {
  failures=$((failures + 1))
  echo "FAILED: $*"
}

# Prints the id of the newest visible window named exactly NAME, waiting up
# to 30 s for one; fails if none comes.
await_window() {
  local name=$1 id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named \"$name\" came up" >&2
  return 1
}

# Waits up to 30 s until no visible window is named NAME.
await_no_window() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the window \"$1\" stayed" >&2
  return 1
}

# Gives the keyboard to window ID, as a click on it would, and lets Wine see it.
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
}

keys() {
  xdotool key --delay 60 "$@"
  sleep 0.2
}

# Text with a letter outside ASCII comes through the clipboard, as a
# paste: xdotool types such a letter by lending it a key for a moment, and
# on a busy machine Wine may read the key after it was given back.
type_text() {
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    printf '%s' "$1" | xclip -selection clipboard -i
    sleep 0.2
    keys ctrl+v
    return
  fi
  xdotool type --delay 40 -- "$1"
  sleep 0.2
}

# The box ID as Ctrl+C copies it, in three lines: caption, text, buttons.
box_copy() {
  focus "$1"
  keys ctrl+c
  xclip -o -selection clipboard 2>/dev/null | tr -d '\r' | grep -v '^---*$' || true
}

# Checks that the box ID shows CAPTION and TEXT with one OK button, and
# closes it with Enter.
expect_box() {
  local id=$1 caption=$2 text=$3 shown expected
  shown=$(box_copy "$id")
  expected=$(printf '%s\n%s\nOK' "$caption" "$text")
  # Buttons are copied with blanks after each.
  if [ "$(echo "$shown" | sed 's/ *$//')" != "$expected" ]; then
    fail "expected the box \"$caption\" / \"$text\" / OK, it showed:"
    echo "$shown" | sed 's/^/    /'
  fi
  keys Return
  await_gone "$id" || fail "the box \"$caption\" stayed"
}

# Waits up to 30 s until the window ID is no longer shown.
await_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
