#!/usr/bin/env bash
# Runs the Windows build of the programs under Wine beside the Linux build and
# compares what they print, byte for byte, for the same seed, arguments and
# keys. Windows writes standard output and standard error in text mode, each
# LF as CR LF; apart from that nothing may differ, exit status included.
#
#   compare.sh setup                          creates the Wine prefix, starts its server
#   compare.sh cleanup                        stops the server
#   compare.sh run LINUX_BIN WINDOWS_BIN NAME compares every case of the program NAME
#   compare.sh cmd LINUX_BIN WINDOWS_BIN LINUX_COMMAND WINDOWS_COMMAND
#                                             compares a sh command line in LINUX_BIN with
#                                             a cmd.exe one in WINDOWS_BIN
#
# WINEPREFIX names the prefix (created on first use); WINE the loader, found
# otherwise as wine64 on PATH, in /usr/lib/wine, or as wine.
set -u
. "$(dirname "$0")/../support/need.sh"

find_wine() {
    if [ -n "${WINE:-}" ]; then
        [ -x "$WINE" ] || skip 'wine64 (Debian package wine64)'
        return
    fi
    local c
    for c in "$(command -v wine64)" /usr/lib/wine/wine64 "$(command -v wine)"; do
        if [ -n "$c" ] && [ -x "$c" ]; then
            WINE=$c
            return
        fi
    done
    skip 'wine64 (Debian package wine64)'
}

find_wineserver() {
    local c
    for c in "$(dirname "$WINE")/wineserver" "$(dirname "$WINE")/wineserver64" "$(command -v wineserver)"; do
        if [ -n "$c" ] && [ -x "$c" ]; then
            WINESERVER=$c
            return
        fi
    done
    skip 'wineserver (Debian package wine64)'
}

: "${WINEPREFIX:?the Wine prefix}"
export WINEPREFIX WINEDEBUG=-all
find_wine
find_wineserver
export WINELOADER=$WINE WINESERVER

case "${1:-}" in
setup)
    # A server kept running spares every start its own; the first start
    # creates the prefix, which takes some seconds. A server of this prefix
    # left from an earlier run is stopped first.
    # Neither the server nor the services it starts may keep the test's
    # output open.
    mkdir -p "$WINEPREFIX"
    "$WINESERVER" -k </dev/null >/dev/null 2>&1
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || { echo "cannot start the Wine server"; exit 1; }
    "$WINE" wineboot --init </dev/null >/dev/null 2>&1 || { echo "cannot create the Wine prefix $WINEPREFIX"; exit 1; }
    exit 0
    ;;
cleanup)
    "$WINESERVER" -k </dev/null >/dev/null 2>&1
    exit 0
    ;;
run)
    [ $# -eq 4 ] || { echo "usage: $0 run LINUX_BIN WINDOWS_BIN NAME"; exit 2; }
    linux_bin=$2 windows_bin=$3 name=$4
    ;;
cmd)
    # As typed at a shell prompt and at a Command Prompt, in the folders of
    # the programs: the same output and status.
    [ $# -eq 5 ] || { echo "usage: $0 cmd LINUX_BIN WINDOWS_BIN LINUX_COMMAND WINDOWS_COMMAND"; exit 2; }
    linux_out=$(cd "$2" && PATH=.:$PATH timeout 60 sh -c "$4" 2>&1; echo "status $?")
    windows_out=$(cd "$3" && timeout 60 "$WINE" cmd /c "$5 & echo status %ERRORLEVEL%" </dev/null 2>&1 | tr -d '\r')
    if [ "$linux_out" != "$windows_out" ]; then
        echo "FAIL: '$5' in a Command Prompt differs from '$4' (< Windows, > Linux):"
        diff <(echo "$windows_out") <(echo "$linux_out") | head -n 20
        exit 1
    fi
    echo "'$5' in a Command Prompt: as '$4' on Linux"
    exit 0
    ;;
*)
    echo "usage: $0 setup | cleanup | run LINUX_BIN WINDOWS_BIN NAME | cmd LINUX_BIN WINDOWS_BIN LINUX_COMMAND WINDOWS_COMMAND"
    exit 2
    ;;
esac

linux=$linux_bin/$name
windows=$windows_bin/$name.exe
for f in "$linux" "$windows"; do
    [ -f "$f" ] || { echo "missing $f"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Keys. Returns enough for several demonstrations, then X; Returns as a
# Windows console gives them (CR LF, read as LF in text mode); input that
# ends within the first demonstration.
printf '\n%.0s' {1..40} >"$work/returns"
printf 'x\n' >>"$work/returns"
perl -pe 's/\n/\r\n/g' "$work/returns" >"$work/returns-crlf"
printf '\n\n\n' >"$work/short"

# The size arguments of the program's rule, one case each (out of range and
# 0 included), separated by commas.
case $name in
    nula? | nuls? | nuln?) sizes="1 1,2 3,5 5,3 1,9 -1,2 0,2" ;;
    nulm?) sizes="1,2,3,4,5,7,0" ;;
    rcpprq) sizes="2,3,4,-1" ;;
    *) sizes="2,3,4,7,-3,abc" ;;
esac

# One case: a label, the keys for Linux, the keys for Windows, the arguments.
cases=()
add() { cases+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"); }
for seed in 0 1 7 2026 2147483647 2147483648 4294967295; do
    add "random sizes" returns returns "--seed $seed"
done
IFS=, read -ra size_list <<<"$sizes"
for size in "${size_list[@]}"; do
    add "size $size" returns returns "--seed 42 $size"
done
add "keys as CR LF" returns returns-crlf "--seed 7"
add "input ends early" short short "--seed 11 ${size_list[1]}"
add "seed written --seed=N" returns returns "--seed=99"
add "seed after the size" returns returns "${size_list[0]} --seed 5"
add "help" returns returns "--help"
add "version" returns returns "--version"
add "bad seed" returns returns "--seed 4294967296"
add "unknown option" returns returns "--colour"
add "text handout" returns returns "--seed 7 --handout --count 2"
add "markdown handout" returns returns "--seed 8 --handout=markdown ${size_list[1]}"
add "latex handout" returns returns "--seed 9 --handout=latex --count 3"

# Seeds that reach a zero pivot in the inverse programs: the Linux run must
# show that failure, so that the comparison covers it.
pivot=""
case $name in
    rcpprz) pivot="--seed 136 4" ;;
    flprcpz) pivot="--seed 129 3" ;;
    flprcpq) pivot="--seed 4 3" ;;
    rcpprq) pivot="--seed 3 3" ;;
esac
[ -n "$pivot" ] && add "zero pivot" returns returns "$pivot"
[ -n "$pivot" ] && add "zero pivot" returns returns "$pivot --handout=latex --count 20"

# Windows text mode: every LF written as CR LF.
text_mode() { perl -pe 's/\n/\r\n/g' "$1"; }

failures=0
checked=0
for c in "${cases[@]}"; do
    IFS=$'\t' read -r label linux_keys windows_keys args <<<"$c"
    read -ra argv <<<"$args"
    timeout 60 "$linux" "${argv[@]}" <"$work/$linux_keys" >"$work/l.output" 2>"$work/l.error"
    linux_status=$?
    timeout 60 "$WINE" "$windows" "${argv[@]}" <"$work/$windows_keys" >"$work/w.output" 2>"$work/w.error"
    windows_status=$?
    checked=$((checked + 1))
    what="$name $args ($label)"
    if [ "$label" = "zero pivot" ] &&
        { [ "$linux_status" -ne 1 ] || ! grep -q "The value of pivot is 0." "$work/l.output"; }; then
        echo "FAIL: $what: the Linux build shows no zero pivot (status $linux_status)"
        failures=$((failures + 1))
        continue
    fi
    if [ "$linux_status" -ne "$windows_status" ]; then
        echo "FAIL: $what: exit status $windows_status on Windows, $linux_status on Linux"
        failures=$((failures + 1))
    fi
    for stream in output error; do
        if ! text_mode "$work/l.$stream" | cmp -s - "$work/w.$stream"; then
            echo "FAIL: $what: standard $stream differs (< Windows, > Linux with LF as CR LF):"
            text_mode "$work/l.$stream" | diff <(cat -A "$work/w.$stream") <(cat -A -) | head -n 20
            failures=$((failures + 1))
        fi
    done
done
echo "$name: $checked cases, $failures differences"
[ "$failures" -eq 0 ]
