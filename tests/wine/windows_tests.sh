#!/usr/bin/env bash
# Everything a Windows build (64-bit or 32-bit) is tested with, inside
# tests/wine/with-wine (scripts/test-windows starts it there):
#   tests/wine/windows_tests.sh LINUX_BUILD WINDOWS_BUILD [SAMPLE_FOLDER...]
# the programs' imports, the test programs under the build's Wine loader
# (the prefix's WINE_LOADER; the tool window's Qt Test programs on Wine's
# screen among them), frameturn-cli.exe against
# the Linux frameturn-cli, and the three windows driven from outside.
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")/../.." && pwd)

echo "== the programs import Windows' own DLLs alone"
system32=$(ls "$WINEPREFIX/drive_c/windows/system32")
bad=0
for exe in tool/frameturn.exe tool/frameturnb.exe installer/installer.exe cli/frameturn-cli.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$windows/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    # api-ms-win-*: the API sets of Windows 8 and later, which its loader
    # resolves (no file of that name).
    if [[ ! ${dll,,} =~ ^api-ms-win- ]] && ! grep -qixF "$dll" <<<"$system32"; then
      echo "FAILED: $exe imports $dll, which Windows does not have"
      bad=1
    fi
  done
done
[ "$bad" -eq 0 ]

ctest --test-dir "$windows" --output-on-failure -j2 --label-exclude german_desktop
"$here/tests/cli/same_as_linux.sh" "$linux/cli/frameturn-cli" "$windows/cli/frameturn-cli.exe" "$@"
"$here/tests/wine/tool_windows.sh" "$linux/cli/frameturn-cli" "$windows"
"$here/tests/wine/installer_window.sh" "$windows" "$linux/tests/wine/x_screen"
