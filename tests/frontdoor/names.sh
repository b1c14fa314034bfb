#!/usr/bin/env bash
# Every test ctest lists has a readable name: no parameter value printed as
# bytes, no parameterised case known only by its index.
# usage: names.sh BUILD_DIR
set -euo pipefail
build=$1

names=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest lists no tests in $build"; exit 1; }
bad=$(grep -E 'byte object|/[0-9]+$' <<<"$names" || true)
if [ -n "$bad" ]; then
  echo "unreadable test names:"
  echo "$bad"
  exit 1
fi
echo "$(wc -l <<<"$names") test names, all readable"
