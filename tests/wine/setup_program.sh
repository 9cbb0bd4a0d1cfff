#!/usr/bin/env bash
# The Windows setup program (scripts/package --windows) under Wine, as a
# user or an administrator meets it: a silent installation into Program
# Files, the Start-menu shortcuts and what they start, the entry in
# Settings → Apps, the icon, version information and manifest of each
# installed program, an installation over the first, and the silent
# uninstallation, which leaves nothing of ours and keeps a user's own file;
# then a silent installation into a folder of its own (/D=) and away again.
#
#   tests/wine/setup_program.sh win64|win32 SETUP.exe SHORTCUT_TOOL [OLDER_SETUP.exe]
#
# SHORTCUT_TOOL is tests/wine/shortcut of the Linux build. With an older
# version's setup, SETUP.exe is also installed over that one (an upgrade:
# one entry, the new version's). Runs inside
# tests/wine/with-wine (see tests/wine/desktop.sh for what it needs).
set -euo pipefail
architecture=$1
setup=$(realpath "$2")
shortcut=$(realpath "$3")
older=${4:+$(realpath "$4")}
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/wine/desktop.sh"

version=$(basename "$setup" | sed -n "s/^frameturn-\\(.*\\)-$architecture\\.exe\$/\\1/p")
[ -n "$version" ] || { echo "setup_program.sh: $setup is not named frameturn-VERSION-$architecture.exe" >&2; exit 2; }
case $architecture in
  win64) programs='Program Files' name=frameturn view=/reg:64 ;;
  # A 32-bit program's Program Files is "Program Files (x86)" where Windows
  # is 64-bit, and its registry the 32-bit view.
  win32)
    programs='Program Files'
    [ -d "$WINEPREFIX/drive_c/Program Files (x86)" ] && programs='Program Files (x86)'
    name='frameturn (32-bit)' view=/reg:32
    ;;
  *) echo "setup_program.sh: no architecture $architecture" >&2; exit 2 ;;
esac
folder=$WINEPREFIX/drive_c/$programs/frameturn
dos_folder="C:\\$programs\\frameturn"
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$name
dos_menu="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$name"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\frameturn-$architecture"
settings_key="HKLM\\Software\\frameturn developers"

# The values of KEY as "NAME TYPE VALUE" lines; nothing if there is no key.
registry_values() {
  "$wine" reg query "$1" $view 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^    \([^ ].*[^ ]\)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2 \3/p'
}
registry_has() { "$wine" reg query "$1" $view >/dev/null 2>&1 </dev/null; }

# The files of a folder, one name a line.
listing() { [ -d "$1" ] && (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); true; }

# An uninstaller copies itself to the temporary folder, starts the copy
# and returns: waits up to 60 s for the copy to remove the uninstaller and
# end.
await_uninstallation() {
  for _ in $(seq 600); do
    [ -e "$folder/Uninstall.exe" ] || pgrep -f 'Au_\.exe' >/dev/null || return 0
    sleep 0.1
  done
  fail "the uninstallation did not end"
}

expect_installed() {
  local when=$1 extra=${2:-} expected shown
  expected=$(printf '%s\n' frameturn-cli.exe frameturn.exe frameturnb.exe Uninstall.exe $extra | LC_ALL=C sort)
  shown=$(listing "$folder")
  [ "$shown" = "$expected" ] || fail "$when: $dos_folder holds \"$(echo $shown)\", not \"$(echo $expected)\""

  # One shortcut per window, each starting its program with its icon.
  shown=$(listing "$menu")
  expected=$(printf '%s\n' 'Frameturn (bond tables).lnk' Frameturn.lnk)
  [ "$shown" = "$expected" ] || fail "$when: the Start menu's \"$name\" holds \"$(echo $shown)\""
  check_shortcut Frameturn frameturn 'Turn every atom of a geometry file about the X, Y or Z axis'
  check_shortcut 'Frameturn (bond tables)' frameturnb 'Turn every atom of a bond-table geometry file about the X, Y or Z axis'

  # The entry in Settings → Apps, and only one.
  local size=0 file
  for file in frameturn.exe frameturnb.exe frameturn-cli.exe; do
    size=$((size + $(stat -c %s "$folder/$file" 2>/dev/null || echo 0)))
  done
  shown=$(registry_values "$uninstall_key" | grep -v '^\(StartMenu\|DoNotAddToPath\|AddToPathAllUsers\|AddToPathCurrentUser\|InstallToDesktop\) ' || true)
  expected="DisplayIcon REG_SZ $dos_folder\\frameturn.exe
DisplayName REG_SZ $name
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD ESTIMATE
NoModify REG_SZ 1
NoRepair REG_SZ 1
Publisher REG_SZ frameturn developers
QuietUninstallString REG_SZ \"$dos_folder\\Uninstall.exe\" /S
UninstallString REG_SZ \"$dos_folder\\Uninstall.exe\""
  # The size in KiB of what the setup put there, the uninstaller aside,
  # each file rounded up.
  local estimate
  estimate=$(echo "$shown" | sed -n 's/^EstimatedSize REG_DWORD //p')
  if [ -z "$estimate" ] || (( estimate < size / 1024 || estimate > size / 1024 + 3 )); then
    fail "$when: EstimatedSize is \"$estimate\" for $((size / 1024)) KiB of programs"
  fi
  shown=$(echo "$shown" | sed 's/^EstimatedSize REG_DWORD .*/EstimatedSize REG_DWORD ESTIMATE/' | LC_ALL=C sort)
  [ "$shown" = "$expected" ] || { fail "$when: the entry in Settings → Apps is"; echo "$shown" | sed 's/^/    /'; }
  local entries
  entries=$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' $view </dev/null 2>/dev/null |
            tr -d '\r' | grep -ci 'uninstall\\frameturn' || true)
  [ "$entries" = 1 ] || fail "$when: Settings → Apps lists $entries entries of frameturn"
}

# Checks the shortcut NAME.lnk: it starts PROGRAM.exe, with its icon and DESCRIPTION.
check_shortcut() {
  local link=$menu/$1.lnk shown expected
  # (An empty command line is no command line.)
  shown=$("$shortcut" "$link" | grep -vx 'arguments=') || { fail "$1.lnk cannot be read"; return; }
  expected="target=$dos_folder\\$2.exe
description=$3
icon=$dos_folder\\$2.exe,0"
  [ "$shown" = "$expected" ] || { fail "$1.lnk holds"; echo "$shown" | sed 's/^/    /'; }
}

# Checks the resources of the installed PROGRAM.exe.
check_resources() {
  local exe=$folder/$1.exe types strings manifest
  [ -f "$exe" ] || { fail "$1.exe is not installed"; return; }
  types=$(wrestool --list "$exe" | sed -n 's/^--type=\([0-9]*\) .*/\1/p' | sort -un | tr '\n' ' ')
  # 3 and 14: the icon's pictures and their group; 16 version, 24 manifest.
  [ "$types" = "3 14 16 24 " ] || fail "$1.exe has the resource types \"$types\", not icon, version and manifest"
  strings=$(wrestool --extract --raw --type=16 "$exe" | strings -a -el | tr '\n' '|')
  for pair in "CompanyName|frameturn developers" "FileVersion|$version" "ProductVersion|$version" \
              "ProductName|frameturn" "OriginalFilename|$1.exe" "LegalCopyright|Copyright 2026 the frameturn developers."; do
    [[ "|$strings" == *"|$pair|"* ]] || fail "$1.exe's version information lacks \"$pair\": $strings"
  done
  [[ "$strings" == *"|FileDescription|"?* ]] || fail "$1.exe has no FileDescription"
  manifest=$(wrestool --extract --raw --type=24 "$exe" | tr '\n' ' ')
  for part in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
              '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2</dpiAwareness>'; do
    [[ "$manifest" == *"$part"* ]] || fail "$1.exe's manifest lacks $part"
  done
  local count
  count=$(wrestool --list --type=3 "$exe" | wc -l)
  [ "$count" = 5 ] || fail "$1.exe's icon has $count sizes, not 16, 24, 32, 48 and 256"
}

echo "== $(basename "$setup"): a silent installation"
"$wine" "$setup" /S </dev/null || fail "the silent installation ended with status $?"
expect_installed "installed"
for program in frameturn frameturnb frameturn-cli; do
  check_resources "$program"
done

echo "== frameturn from its Start-menu folder"
"$wine" start /wait /b "$dos_menu\\Frameturn.lnk" </dev/null >/dev/null 2>&1 &
starter=$!
if form=$(await_window Form1); then
  focus "$form"
  keys alt+F4
  await_no_window Form1 || fail "frameturn did not close"
else
  fail "the Start menu's Frameturn showed no window \"Form1\""
fi
wait "$starter" || true

echo "== installed again over the first, beside a file of the user's"
echo "my notes" >"$folder/notes.txt"
"$wine" "$setup" /S </dev/null || fail "the second installation ended with status $?"
expect_installed "installed again" notes.txt
[ "$(cat "$folder/notes.txt")" = "my notes" ] || fail "the second installation changed the user's notes.txt"

echo "== the silent uninstallation, as Settings → Apps starts it"
quiet=$(registry_values "$uninstall_key" | sed -n 's/^QuietUninstallString REG_SZ //p')
[ "$quiet" = "\"$dos_folder\\Uninstall.exe\" /S" ] || fail "QuietUninstallString is \"$quiet\""
"$wine" "$dos_folder\\Uninstall.exe" /S </dev/null || fail "the uninstaller ended with status $?"
await_uninstallation
shown=$(listing "$folder")
[ "$shown" = notes.txt ] || fail "after the uninstallation $dos_folder holds \"$(echo $shown)\", not the user's notes.txt alone"
[ "$(cat "$folder/notes.txt" 2>/dev/null)" = "my notes" ] || fail "the uninstallation changed the user's notes.txt"
[ ! -e "$menu" ] || fail "the Start menu's \"$name\" stayed: $(listing "$menu" | tr '\n' ' ')"
! registry_has "$uninstall_key" || fail "the entry in Settings → Apps stayed"
! registry_has "$settings_key" || fail "$settings_key stayed"

echo "== a silent installation into a folder of the user's choice, and away again"
rm -rf "$folder"
chosen=$WINEPREFIX/drive_c/Tools/frameturn
"$wine" "$setup" /S '/D=C:\Tools\frameturn' </dev/null || fail "the installation with /D= ended with status $?"
shown=$(listing "$chosen")
expected=$(printf '%s\n' frameturn-cli.exe frameturn.exe frameturnb.exe Uninstall.exe | LC_ALL=C sort)
[ "$shown" = "$expected" ] || fail "/D=C:\\Tools\\frameturn holds \"$(echo $shown)\""
[ ! -e "$folder" ] || fail "/D= still installed into $dos_folder"
quiet=$(registry_values "$uninstall_key" | sed -n 's/^QuietUninstallString REG_SZ //p')
[ "$quiet" = '"C:\Tools\frameturn\Uninstall.exe" /S' ] || fail "with /D=, QuietUninstallString is \"$quiet\""
folder=$chosen
"$wine" 'C:\Tools\frameturn\Uninstall.exe' /S </dev/null || fail "the uninstaller ended with status $?"
await_uninstallation
[ ! -e "$chosen" ] || fail "the uninstallation left C:\\Tools\\frameturn: $(listing "$chosen" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start menu's \"$name\" stayed"
! registry_has "$uninstall_key" || fail "the entry in Settings → Apps stayed"

if [ -n "$older" ]; then
  echo "== $(basename "$setup") over $(basename "$older")"
  folder=$WINEPREFIX/drive_c/$programs/frameturn
  "$wine" "$older" /S </dev/null || fail "the older version's installation ended with status $?"
  old_version=$(registry_values "$uninstall_key" | sed -n 's/^DisplayVersion REG_SZ //p')
  [ "$old_version" != "$version" ] || fail "$(basename "$older") is version $version too"
  "$wine" "$setup" /S </dev/null || fail "the upgrade ended with status $?"
  expect_installed "upgraded"
  "$wine" "$dos_folder\\Uninstall.exe" /S </dev/null || fail "the uninstaller ended with status $?"
  await_uninstallation
  [ ! -e "$folder" ] || fail "after the upgrade's uninstallation $dos_folder stayed: $(listing "$folder" | tr '\n' ' ')"
  ! registry_has "$uninstall_key" || fail "after the upgrade's uninstallation the entry stayed"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the setup program: all passed"
