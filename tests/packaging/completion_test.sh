#!/usr/bin/env bash
# The bash completion and the manual page of frameturn-cli against the options
# the program itself lists in --help, and the completion's answers.
# usage: completion_test.sh FRAMETURN_CLI PACKAGING_FOLDER
set -uo pipefail
cli=$1
packaging=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source /usr/share/bash-completion/bash_completion || { echo "bash-completion is missing"; exit 1; }
source "$packaging/completion/frameturn-cli"
compopt() { :; }  # only readline's own completion may call it

# Completes the words as readline splits them ("--axis=z" is "--axis" "=" "z");
# the last word is the one under the cursor.
complete_words() {
    COMP_WORDS=(frameturn-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="frameturn-cli $*"
    COMP_LINE=${COMP_LINE// = /=}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _frameturn_cli frameturn-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || fail "completing '$*': got '$got', want '$want'"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/sub"
touch "$folder/water.geom" "$folder/-odd.geom" "$folder/sub/x" "$folder/turn.svg"

options=$("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u | paste -sd ' ')
[ -n "$options" ] || fail "no options in --help"
offered=$(complete_words - | tr -d '=' | tr ' ' '\n' | sort -u | paste -sd ' ')
[ "$offered" = "$options" ] || fail "completion offers '$offered', --help lists '$options'"
for option in $options; do
    grep -qF -- "${option//-/\\-}" "$packaging/man/frameturn-cli.1" || fail "manual page lacks $option"
done

expect '--angle= --axis=' --a
expect 'x y z' --axis ''
expect 'x y z' --axis = ''
expect 'z' --angle 1 --axis = z
expect '' --angle ''
cd "$folder"
expect '-odd.geom sub turn.svg water.geom' --axis x ''
expect 'sub turn.svg' --picture ''
expect 'turn.svg' --picture = t
expect 'water.geom' --axis = x --angle = 1 w
expect 'sub/x' --axis x sub/
expect '-odd.geom' --axis x -- -o

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "completion and manual page agree with --help"
