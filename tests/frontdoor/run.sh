#!/usr/bin/env bash
# make run on a tree that is built: the program's own output and nothing
# before it (no configure, no build lines), and its exit status.
# usage: run.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2

input=$'\n\n\n\n\n\n\nx\n'
direct=$("$build/bin/flpsz" --seed 3 2 <<<"$input")
# As typed at a prompt: not a sub-make, no flags of a make around the test.
cd "$source"
through=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CMAKE_FLAGS \
  make run BUILD="$build" PROGRAM=flpsz ARGS="--seed 3 2" 2>&1 <<<"$input") ||
  { echo "make run failed:"; echo "$through"; exit 1; }
if [ "$through" != "$direct" ]; then
  echo "make run printed more than the program:"
  diff <(echo "$direct") <(echo "$through") | head -20
  exit 1
fi
status=0
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CMAKE_FLAGS \
  make run BUILD="$build" PROGRAM=flpsz ARGS=--frob >/dev/null 2>&1 </dev/null || status=$?
[ "$status" != 0 ] || { echo "make run ended with status 0 after a usage error"; exit 1; }
echo "make run on a built tree printed only the program's output"
