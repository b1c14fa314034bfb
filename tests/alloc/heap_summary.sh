#!/usr/bin/env bash
# One full demonstration of a program under valgrind, with a fixed seed.
#
#   heap_summary.sh <valgrind> <program> <fixed-time shim> [option...]
#
# The options come before the size: --steps shows every inverse's working,
# --worksheet=latex a worksheet.
#
# Neither the library nor the programs allocate. What a run may still show:
#   - the buffers that stdio gives standard input and standard output at their
#     first use (glibc takes them with malloc in _IO_file_doallocate), at most
#     one each;
#   - blocks that a shared library takes while it is loaded, before main runs
#     (_dl_init): a build whose programs load libstdc++ gets its reserve for
#     exceptions there, which belongs to no code of this project.
# libc's and libstdc++'s own clean-up at exit is turned off, so every block is
# still there at exit and valgrind names where it was allocated. The run
# passes when nothing was freed (nothing taken and given back on the way) and
# every block left comes from one of those two places.
set -uo pipefail

valgrind=$1
program=$2
shim=$3
shift 3
options=("$@")
. "$(dirname "$0")/../support/need.sh"
need "$valgrind" valgrind
name=$(basename "$program")
case $name in
    rcpprq) size=(3) ;;
    nulmz | nulmq) size=(5) ;;
    nula? | nuls? | nuln?) size=(5 5) ;;
    *) size=(4) ;;
esac

input=$(mktemp)
log=$(mktemp)
trap 'rm -f "$input" "$log"' EXIT
# Each pause takes an x; the stop prompt's x ends the program.
head -c 64 /dev/zero | tr '\0' x > "$input"

seed=""
for try in $(seq 1000 1100); do
    if LD_PRELOAD="$shim" RATMAT_FIXED_TIME="$try" "$program" "${options[@]}" "${size[@]}" < "$input" > /dev/null; then
        seed=$try
        break
    fi
done
if [ -z "$seed" ]; then
    echo "$name: no seed from 1000 to 1100 runs to the end"
    exit 1
fi

LD_PRELOAD="$shim" RATMAT_FIXED_TIME="$seed" "$valgrind" --error-exitcode=99 --run-libc-freeres=no \
    --run-cxx-freeres=no --leak-check=full --show-leak-kinds=all --num-callers=30 --log-file="$log" \
    "$program" "${options[@]}" "${size[@]}" < "$input" > /dev/null
status=$?
if [ "$status" -ne 0 ]; then
    echo "$name ${options[*]} ${size[*]} (seed $seed): exit status $status under valgrind"
    cat "$log"
    exit 1
fi

usage=$(grep -o 'total heap usage: [0-9,]* allocs, [0-9,]* frees' "$log" | tr -d ,)
allocs=$(echo "$usage" | awk '{ print $4 }')
frees=$(echo "$usage" | awk '{ print $6 }')
# Each loss record: where its block came from.
read -r blocks from_stdio from_loading <<< "$(awk '
    /still reachable in loss record/ { if (open) tally(); open = 1; stdio = 0; loading = 0; in_main = 0; next }
    open && /_IO_file_doallocate/ { stdio = 1 }
    open && /_dl_init/ { loading = 1 }
    open && /by 0x[0-9A-F]*: main / { in_main = 1 }
    open && /== *$/ { tally(); open = 0 }
    function tally() { blocks++; if (stdio) s++; else if (loading && !in_main) l++ }
    END { if (open) tally(); print blocks + 0, s + 0, l + 0 }' "$log")"
echo "$name ${options[*]} ${size[*]} (seed $seed): $allocs allocations, $frees frees; at exit $blocks blocks:" \
    "$from_stdio stdio buffers, $from_loading from loading libraries"
if [ -z "$allocs" ] || [ "$frees" -ne 0 ] || [ "$blocks" -ne "$allocs" ] || [ "$from_stdio" -gt 2 ] ||
    [ $((from_stdio + from_loading)) -ne "$blocks" ]; then
    echo "heap use beyond stdio's buffers:"
    cat "$log"
    exit 1
fi
