#!/usr/bin/env bash
# Installs the build into a fresh prefix, then configures, builds and runs a
# separate project that finds ratmat there with find_package.
# usage: consumer.sh BUILD_DIR LIBDIR CONSUMER_SOURCE CXX_COMPILER GENERATOR [EXTRA_FLAGS]
set -euo pipefail
build=$1 libdir=$2 source=$3 cxx=$4 generator=$5 flags=${6:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in include/ratmat/ratmat.hpp "$libdir"/libratmat.a \
         "$libdir"/cmake/ratmat/ratmatConfig.cmake "$libdir"/cmake/ratmat/ratmatConfigVersion.cmake; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The library's internal headers stay in the source tree.
if [ -e "$prefix/include/ratmat/detail" ]; then
  echo "installed: include/ratmat/detail"
  exit 1
fi

configure() {  # configure DIR [cmake arguments...]
  local dir=$1; shift
  cmake -S "$source" -B "$dir" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF "$@"
}

configure "$work/app" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
found=$(sed -n 's/^ratmat_DIR:PATH=//p' "$work/app/CMakeCache.txt")
if [ "$found" != "$prefix/$libdir/cmake/ratmat" ]; then
  echo "ratmat found in '$found', not in the temporary install"
  exit 1
fi
cmake --build "$work/app" >"$work/build.log" || { cat "$work/build.log"; exit 1; }

"$work/app/app" >"$work/output.txt"
if ! diff -u "$source/expected.txt" "$work/output.txt"; then
  echo "consumer output differs"
  exit 1
fi

# The version file refuses another major version.
if configure "$work/v2" -DRATMAT_WANTED=2.0 >"$work/v2.log" 2>&1; then
  echo "find_package(ratmat 2.0) succeeded against version 1"
  exit 1
fi
grep -q 'requested version "2.0"' "$work/v2.log" || { cat "$work/v2.log"; exit 1; }
echo "consumer built against $prefix and ran"
