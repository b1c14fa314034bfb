#!/usr/bin/env bash
# Builds the fuzz targets with clang (a build folder of their own) and runs
# each once over its seed corpus; any fault fails.
# usage: replay.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
. "$(dirname "$0")/../support/need.sh"
need clang++ clang

probe=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-fuzz-probe.XXXXXX")
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>"$probe/log"; then
  cat "$probe/log"
  need "clang's fuzzer runtime" libclang-rt-14-dev
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRATMAT_FUZZ=ON -DRATMAT_TESTS=OFF -DRATMAT_BENCH=OFF >"$probe/configure.log" 2>&1 ||
    { cat "$probe/configure.log"; exit 1; }
fi
cmake --build "$build" -j "${RATMAT_JOBS:-8}" >"$probe/build.log" 2>&1 || { cat "$probe/build.log"; exit 1; }

failed=0 count=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  seeds=$source/fuzz/corpus/$name
  [[ $name == program_* ]] && seeds=$source/fuzz/corpus/program
  [ -d "$seeds" ] || continue
  if ! "$target" -runs=0 -artifact_prefix="$probe/$name-" "$seeds" >"$probe/$name.log" 2>&1; then
    echo "fuzz_$name: a seed input fails"
    grep -E -m 10 'ERROR|runtime error|SUMMARY|Test unit written|FAULT' "$probe/$name.log" || tail -20 "$probe/$name.log"
    failed=1
  fi
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no fuzz targets with a corpus in $build/fuzz"; exit 1; }
[ "$failed" = 0 ] || exit 1
echo "$count fuzz targets ran their seed corpus without a fault"
