#!/usr/bin/env bash
# Every installed public header compiles on its own, twice in a row, with
# each compiler and the warnings a project around it may turn on, and names
# nothing of the library's internals.
# usage: headers.sh BUILD_DIR COMPILER...
set -euo pipefail
build=$1; shift
. "$(dirname "$0")/../support/need.sh"
need g++ g++
need clang++ clang

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component library >"$work/install.log"
warnings=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Werror)

failed=0 count=0
for header in "$prefix"/include/ratmat/*.hpp; do
  name=ratmat/$(basename "$header")
  count=$((count + 1))
  if grep -nw detail "$header"; then
    echo "FAIL: $name names detail"; failed=1
  fi
  for cxx in g++ clang++ "$@"; do
    printf '#include <%s>\n#include <%s>\n' "$name" "$name" >"$work/one.cpp"
    "$cxx" -std=c++20 -fsyntax-only "${warnings[@]}" -I"$prefix/include" "$work/one.cpp" 2>"$work/log" ||
      { echo "FAIL: $name with $cxx:"; cat "$work/log"; failed=1; }
  done
done
[ "$count" -gt 0 ] || { echo "FAIL: no headers installed"; exit 1; }
[ "$failed" = 0 ] || exit 1
echo "$count public headers compile alone with g++ and clang++ and ${warnings[*]}"
