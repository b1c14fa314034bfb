#!/usr/bin/env bash
# Whole-program benchmark: every program runs one full demonstration at a
# fixed size, many times, beside cat writing a transcript of the same size.
#
#   bench/programs.sh <bin dir> [runs [program...]]
#
# The programs are the build's (programs.txt beside the bin folder) unless
# named after the runs.
#
# runs is 200 by default, 30 with RATMAT_BENCH_QUICK=1.
#
# Input is a file of x characters: each pause takes one, and the stop prompt
# reads an x and ends the program after its first demonstration. Output goes to
# /dev/null for both. Every run of a program takes the same --seed, so it draws
# the same matrices. Runs alternate between the program and cat, so a busy
# machine slows both alike; the ratio printed is the median of the ratios of
# each pair of runs.
set -euo pipefail

bin=${1:?usage: bench/programs.sh <bin dir> [runs [program...]]}
quick=${RATMAT_BENCH_QUICK:-0}
if [ "$quick" != 0 ]; then runs=${2:-30}; else runs=${2:-200}; fi
goal=1.05

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 64 /dev/zero | tr '\0' x > "$work/input"

# The time in microseconds into $stamp, without starting a process where bash
# can tell the time itself.
if [ -n "${EPOCHREALTIME:-}" ]; then
    now() { local t=${EPOCHREALTIME/[.,]/}; stamp=$((10#$t)); }
else
    now() { stamp=$(($(date +%s%N) / 1000)); }
fi

# run <program> <args...>: one demonstration at the seed $seed, output to stdout.
run() {
    local program=$1
    shift
    "$bin/$program" --seed "$seed" "$@" < "$work/input"
}

# cat writes the transcript.
copy() {
    cat "$work/transcript"
}

size_of() {
    case $1 in
        rcpprq) echo 3 ;;
        nulmz | nulmq) echo 5 ;;
        nula? | nuls? | nuln?) echo "5 5" ;;
        *) echo 4 ;;
    esac
}

shift $(($# < 2 ? $# : 2))
if [ $# -gt 0 ]; then
    programs=("$@")
else
    mapfile -t programs < "$bin/../programs.txt"
fi

printf '%-8s %-5s %9s %11s %11s %7s\n' program size bytes "program us" "cat us" ratio
over=0
for program in "${programs[@]}"; do
    if [ ! -x "$bin/$program" ]; then
        printf '%-8s not built\n' "$program"
        over=1
        continue
    fi
    read -r -a size <<< "$(size_of "$program")"
    # The first seed whose demonstration runs to its end (no zero pivot).
    status=1
    for seed in $(seq 1000 1100); do
        if run "$program" "${size[@]}" > "$work/transcript"; then
            status=0
            break
        fi
    done
    if [ "$status" -ne 0 ]; then
        printf '%-8s no seed ran to the end\n' "$program"
        over=1
        continue
    fi
    bytes=$(wc -c < "$work/transcript")
    # One program run, then one cat run, again and again: each pair gives a
    # ratio, and the median of those stands for the program.
    : > "$work/times"
    for _ in $(seq "$runs"); do
        now
        start=$stamp
        run "$program" "${size[@]}" > /dev/null || true
        now
        middle=$stamp
        copy > /dev/null
        now
        end=$stamp
        echo "$((middle - start)) $((end - middle))" >> "$work/times"
    done
    read -r program_us cat_us ratio < <(sort -n -k3 <(awk '{ print $1, $2, $1 / $2 }' "$work/times") | awk '
        { p += $1; c += $2; r[NR] = $3 }
        END { m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
              printf "%.0f %.0f %.2f\n", p / NR, c / NR, m }')
    printf '%-8s %-5s %9d %11s %11s %7s\n' "$program" "${size[*]}" "$bytes" "$program_us" "$cat_us" "$ratio"
    if awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r > g) }'; then over=1; fi
done
if [ "$over" -eq 0 ]; then
    echo "Every program within ${goal}x of cat"
else
    echo "Some program above ${goal}x of cat (or not run)"
fi
