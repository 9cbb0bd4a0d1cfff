#!/usr/bin/env bash
# A window program started with no display says so in one line with its
# own name, and ends with status 1, before Qt aborts with other advice.
# usage: without_a_display.sh PROGRAM...
set -uo pipefail
failed=0
for program in "$@"; do
  name=$(basename "$program")
  error=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" </dev/null 2>&1 >/dev/null)
  status=$?
  expected="$name: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set: start it in a desktop session or over ssh -X (xvfb-run gives it one that nobody sees)"
  if [ "$status" -ne 1 ] || [ "$error" != "$expected" ]; then
    echo "$name: status $status, said:"
    echo "$error"
    failed=1
  fi
done
exit $failed
