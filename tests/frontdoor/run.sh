#!/usr/bin/env bash
# make run as typed at a prompt: on a tree that is built, and the first time,
# in a build folder that does not exist yet, it prints the program's own
# output and nothing before it (no configure, no build lines) and fails
# where the program fails; a PROGRAM that is none of the build's gets the list
# of the programs on standard error, whatever characters the name holds.
# usage: run.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Not a sub-make: no flags of a make around the test.
make_run() { (cd "$source" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CMAKE_FLAGS make run JOBS=2 "$@"); }

input=$'\n\n\n\n\n\n\nx\n'
direct=$("$build/bin/flpsz" --seed 3 2 <<<"$input")
for tree in "$build" "$work/fresh"; do
  through=$(make_run BUILD="$tree" PROGRAM=flpsz ARGS="--seed 3 2" 2>&1 <<<"$input") ||
    { echo "$through"; fail "make run failed in $tree"; }
  if [ "$through" != "$direct" ]; then
    echo "make run in $tree printed more than the program:"
    diff <(echo "$direct") <(echo "$through") | head -20
    exit 1
  fi
done
[ -s "$work/fresh/run.log" ] || fail "the first make run kept no log of its configure and build"

status=0
make_run BUILD="$build" PROGRAM=flpsz ARGS=--frob >/dev/null 2>&1 </dev/null || status=$?
[ "$status" != 0 ] || fail "make run ended with status 0 after a usage error"

# A name with quotes and a command in it is a name like any other.
for name in nosuch "no'such\"; touch $work/ran #"; do
  status=0
  make_run BUILD="$build" PROGRAM="$name" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" != 0 ] || fail "make run PROGRAM=$name ended with status 0"
  [ ! -s "$work/out" ] || fail "make run PROGRAM=$name wrote to standard output: $(cat "$work/out")"
  [ ! -e "$work/ran" ] || fail "make run PROGRAM=$name ran what the name holds"
  grep -qF "no program '$name'" "$work/err" || fail "make run PROGRAM=$name does not say so: $(cat "$work/err")"
  while read -r program; do
    grep -qw -- "$program" "$work/err" || fail "make run PROGRAM=$name does not list $program: $(cat "$work/err")"
  done <"$build/programs.txt"
done
echo "make run printed only the program's output, built or fresh, and listed the programs for PROGRAM=nosuch"
