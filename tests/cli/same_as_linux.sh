#!/usr/bin/env bash
# Runs the Linux frameturn-cli and the Windows frameturn-cli.exe (under
# Wine) on the same inputs and fails on any difference: the bytes written,
# the messages (line ends aside: C stdio writes CR LF on Windows) and the
# exit status.
#
#   tests/cli/same_as_linux.sh LINUX_CLI WINDOWS_EXE [SAMPLE_FOLDER...]
#
# WINEPREFIX must name a booted prefix whose wineserver is running.
set -euo pipefail

linux_cli=$(realpath "$1")
windows_exe=$(realpath "$2")
shift 2
wine=${WINE_LOADER:-/usr/lib/wine/wine64}
here=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

# The inputs: the repository's samples, any sample folders given, and small
# files at the edges of the format.
inputs=()
for sample in "$here"/tests/data/*.geom; do inputs+=("$sample"); done
for folder in "$@"; do
  for sample in "$folder"/*.geom; do [ -f "$sample" ] && inputs+=("$sample"); done
done
edges=$work/edges
mkdir "$edges"
printf 'A\r\n2\r\n1 1e300 -1e300 0.0078125\r\n2 1.5e40 -0 .\r\n' >"$edges/extremes.geom"
printf 'A\r\n3.0\r\n1 1 2 3\r\n' >"$edges/malformed-count.geom"
printf 'A\r\n1\r\n1 1 2 3x 4\r\n' >"$edges/malformed-real.geom"
printf 'A\r\n1\r\n1 1e400 0 0\r\n' >"$edges/overflow.geom"
printf 'A\r1\r1 1 2 3\r' >"$edges/lone-cr.geom"
printf 'A\n1\n1 1 2 3\n\n\x1a garbage' >"$edges/lf-and-ctrl-z.geom"
printf 'T\r\n2\r\n1 0.5 -1.25 10 2 1 0 0 0 0 0 1.5\r\n2 $10 0x10 3 1 1 1 1 1 1 1 99999.99995\r\n' >"$edges/bond.geom"
: >"$edges/empty.geom"
for sample in "$edges"/*.geom; do inputs+=("$sample"); done

failures=0
cases=0
fail() {
  failures=$((failures + 1))
  echo "DIFFERENT: $*"
}

# For the next case only: an out.geom already there, the files that must
# come out of the case as they went in, and the file of the case's folder
# that the standard input reads (else /dev/null).
previous=
kept=()
stdin_from=

# Runs one case on both systems, in folders holding the same files, and
# compares everything the two runs left behind.
compare() {
  local name=$1 input=$2
  shift 2
  cases=$((cases + 1))
  local side file
  for side in linux windows; do
    rm -rf "${work:?}/$side"/*
    cp "$input" "$work/$side/in.geom"
    if [ -n "$previous" ]; then printf '%s' "$previous" >"$work/$side/out.geom"; fi
  done
  rm -rf "$work/before"
  mkdir "$work/before"
  for file in "${kept[@]}"; do cp "$work/linux/$file" "$work/before/"; done
  local stdin=${stdin_from:-/dev/null}
  (cd "$work/linux" && "$linux_cli" "$@" <"$stdin" >stdout 2>stderr; echo $? >status) || true
  (cd "$work/windows" && "$wine" "$windows_exe" "$@" <"$stdin" >stdout 2>stderr; echo $? >status) || true
  for side in linux windows; do
    for file in "${kept[@]}"; do
      cmp -s "$work/before/$file" "$work/$side/$file" || fail "$name: $side changed $file"
    done
  done
  previous=
  kept=()
  stdin_from=
  # Messages are C stdio text; geometries written to the standard output
  # go through the file layer as bytes and must match byte for byte.
  local stream
  for side in linux windows; do
    for stream in stderr stdout; do
      [ "$stream" = stdout ] && [ "${*: -1}" = - ] && continue
      tr -d '\r' <"$work/$side/$stream" >"$work/$side/$stream.text"
      rm "$work/$side/$stream"
    done
  done
  if ! diff -r "$work/linux" "$work/windows" >"$work/diff" 2>&1; then
    fail "$name: frameturn-cli $*"
    head -20 "$work/diff"
  fi
}

for input in "${inputs[@]}"; do
  base=$(basename "$input")
  for run in "--axis x --angle 90" "--axis y --angle -22.5" "--axis z --angle 1e10" "--axis z --angle 360"; do
    # shellcheck disable=SC2086
    compare "$base" "$input" $run in.geom out.geom
    # shellcheck disable=SC2086
    compare "$base bond table" "$input" --bond-table $run in.geom out.geom
  done
  compare "$base to the standard output" "$input" --axis y --angle 45 in.geom -
done

sample=$here/tests/data/g2-sample.geom
kept=(in.geom)
compare "input as output" "$sample" --axis x --angle 1 in.geom in.geom
compare "missing input" "$sample" --axis x --angle 1 missing.geom out.geom
compare "missing folder" "$sample" --axis x --angle 1 in.geom nowhere/out.geom
compare "bad angle" "$sample" --axis x --angle abc in.geom out.geom
compare "angle overflow" "$sample" --axis x --angle 1e1000 in.geom out.geom
compare "usage error" "$sample" --axis x in.geom out.geom
compare "help" "$sample" --help
compare "picture" "$sample" --picture=turn.svg --axis z --angle 90 in.geom out.geom
compare "picture is the input" "$sample" --picture=in.geom --axis z --angle 90 in.geom out.geom
compare "picture's folder missing" "$sample" --picture=nowhere/turn.svg --axis z --angle 90 in.geom out.geom
# The messages name the standard input as such.
stdin_from=in.geom
compare "malformed field from the standard input" "$edges/malformed-real.geom" --axis x --angle 1 - out.geom
stdin_from=in.geom
compare "bond table from the standard input" "$edges/bond.geom" --axis x --angle 1 - out.geom

# A failed run leaves the previous output as it was, also one that failed
# after writing part of it; one that ended early (status 3) replaces it.
previous=$'previous output\r\n'
kept=(out.geom)
compare "missing input, previous output" "$sample" --axis x --angle 1 missing.geom out.geom
previous=$'previous output\r\n'
kept=(out.geom)
compare "bad angle, previous output" "$sample" --axis x --angle abc in.geom out.geom
previous=$'previous output\r\n'
kept=(out.geom)
compare "overflow in the file, previous output" "$edges/overflow.geom" --axis x --angle 1 in.geom out.geom
# More than one block of output is on disk when the overflow comes.
long=$work/long.geom
for _ in $(seq 40); do cat "$sample"; done >"$long"
late=$work/late-overflow.geom
{ cat "$long"; printf 'A\r\n1\r\n1 1e400 0 0\r\n'; } >"$late"
previous=$'previous output\r\n'
kept=(out.geom)
compare "overflow after 120 KB, previous output" "$late" --axis x --angle 1 in.geom out.geom
previous=$'previous output\r\n'
compare "ended early, previous output" "$edges/malformed-count.geom" --axis x --angle 1 in.geom out.geom

# Interrupted while it writes, fed from a pipe with part of the new output
# on disk: SIGINT on Linux, the Ctrl-C event Wine makes of it on Windows.
# The previous output and picture stay and the new files go; the statuses
# differ by nature (130 and 0xC000013A), so each need only be a failure.
interrupted() {
  local side=$1
  shift
  cases=$((cases + 1))
  local folder=$work/$side
  rm -rf "${folder:?}"/*
  printf 'previous output\r\n' >"$folder/out.geom"
  printf 'previous picture' >"$folder/turn.svg"
  mkfifo "$folder/feed"
  # A background job of a script starts with SIGINT ignored.
  (cd "$folder" && exec env --default-signal=INT "$@" --picture=turn.svg --axis x --angle 1 - out.geom \
    <feed >/dev/null 2>&1) &
  local pid=$! feed
  exec {feed}>"$folder/feed"
  cat "$long" >&"$feed"
  local tries=0
  until [ -n "$(find "$folder" -name '.out.geom.*' -size +0)" ] || [ $tries -gt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  kill -INT "$pid"
  local status=0
  wait "$pid" || status=$?
  exec {feed}>&-
  rm "$folder/feed"
  [ "$status" -ne 0 ] || fail "interrupted on $side: status 0"
  [ "$(ls -A "$folder" | paste -sd ' ')" = "out.geom turn.svg" ] || fail "interrupted on $side: left" $(ls -A "$folder")
  [ "$(cat "$folder/out.geom")" = $'previous output\r' ] || fail "interrupted on $side: output changed"
  [ "$(cat "$folder/turn.svg")" = 'previous picture' ] || fail "interrupted on $side: picture changed"
}
interrupted linux "$linux_cli"
interrupted windows "$wine" "$windows_exe"

echo "frameturn-cli.exe and frameturn-cli: $cases cases, $failures different"
[ "$failures" -eq 0 ]
