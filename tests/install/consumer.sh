#!/usr/bin/env bash
# ratmat as other projects use it, each time in a fresh folder:
#
#   cmake       install the build, then a CMake project finds it with
#               find_package: a program, and a shared object of its own with
#               the static library linked in; the exported target lists its
#               include folder once; another major version is refused
#   pkg-config  install the build, then a Makefile builds the program with
#               pkg-config --cflags --libs ratmat
#   shared      configure and build the library with BUILD_SHARED_LIBS=ON,
#               install it, and build and run the CMake project against it
#   subproject  a project that adds the source tree with add_subdirectory:
#               the library and nothing of the project's tests, benchmark or
#               build type, unless it asks for the tests
#   manual      install the build, then the example of ratmat(3), taken from
#               the page, is compiled against the install under the library's
#               own warnings, and prints what the page says it prints
#
# usage: consumer.sh MODE BUILD_DIR SOURCE_DIR LIBDIR C_COMPILER CXX_COMPILER GENERATOR [FLAGS]
# FLAGS (the sanitizers of the build) go to the compiler and the linker.
set -euo pipefail
mode=$1 build=$2 source=$3 libdir=$4 cc=$5 cxx=$6 generator=$7 flags=${8:-}
here=$(cd "$(dirname "$0")" && pwd)
consumer=$here/consumer
. "$here/../support/need.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*"; exit 1; }
quietly() {  # quietly LOG COMMAND...: the command's output only if it fails
  local log=$1; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "$*"; }
}
configure() {  # configure SOURCE DIR [cmake arguments...]
  local from=$1 dir=$2; shift 2
  cmake -S "$from" -B "$dir" -G "$generator" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF "$@"
}
same_output() {  # same_output PROGRAM: prints what the consumer's expected.txt holds
  "$1" >"$work/output.txt" || fail "$1 ended with status $?"
  diff -u "$consumer/expected.txt" "$work/output.txt" || fail "$(basename "$1") printed other output"
}
# The CMake consumer against the install in $prefix, in DIR.
cmake_consumer() {  # cmake_consumer DIR [cmake arguments...]
  local dir=$1; shift
  quietly "$work/configure.log" configure "$consumer" "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" "$@"
  local found
  found=$(sed -n 's/^ratmat_DIR:PATH=//p' "$dir/CMakeCache.txt")
  [ "$found" = "$prefix/$libdir/cmake/ratmat" ] || fail "ratmat found in '$found', not in the temporary install"
  quietly "$work/build.log" cmake --build "$dir"
}
needed() {  # needed FILE: the shared libraries FILE names
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

case $mode in
cmake)
  quietly "$work/install.log" cmake --install "$build" --prefix "$prefix"
  for f in include/ratmat/ratmat.hpp "$libdir"/libratmat.a \
           "$libdir"/cmake/ratmat/ratmatConfig.cmake "$libdir"/cmake/ratmat/ratmatConfigVersion.cmake; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
  done
  # The library's internal headers stay in the source tree.
  [ ! -e "$prefix/include/ratmat/detail" ] || fail "installed: include/ratmat/detail"
  includes=$(sed -n 's/^ *INTERFACE_INCLUDE_DIRECTORIES "\(.*\)"$/\1/p' "$prefix/$libdir/cmake/ratmat/ratmatTargets.cmake")
  [ "$includes" = '${_IMPORT_PREFIX}/include' ] || fail "the exported include folders: '$includes'"

  cmake_consumer "$work/app"
  same_output "$work/app/app"
  # The static library inside a shared object: its code is position-independent.
  needed "$work/app/app_with_demo" | grep -qx 'libdemo.so' || fail "app_with_demo does not load libdemo.so"
  same_output "$work/app/app_with_demo"

  # The version file refuses another major version.
  if configure "$consumer" "$work/v2" -DCMAKE_PREFIX_PATH="$prefix" -DRATMAT_WANTED=2.0 >"$work/v2.log" 2>&1; then
    fail "find_package(ratmat 2.0) succeeded against version 1"
  fi
  grep -q 'requested version "2.0"' "$work/v2.log" || { cat "$work/v2.log"; fail "no version message"; }
  echo "find_package: a program and a shared object built against $prefix, and they ran"
  ;;

pkg-config)
  need pkg-config pkgconf
  quietly "$work/install.log" cmake --install "$build" --prefix "$prefix"
  export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
  [ "$(pkg-config --modversion ratmat)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "pkg-config --modversion ratmat: $(pkg-config --modversion ratmat 2>&1)"
  flags_of() { pkg-config "$1" ratmat | sed 's/ *$//'; }
  [ "$(flags_of --cflags)" = "-I$prefix/include" ] || fail "pkg-config --cflags ratmat: $(flags_of --cflags)"
  [ "$(flags_of --libs)" = "-L$prefix/$libdir -lratmat" ] || fail "pkg-config --libs ratmat: $(flags_of --libs)"
  mkdir "$work/app"
  quietly "$work/make.log" env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$work/app" -f "$consumer/Makefile" CXX="$cxx" \
    CXXFLAGS="-std=c++20 -O2 -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Werror $flags" \
    LDFLAGS="$flags"
  same_output "$work/app/app"
  echo "pkg-config: make built the program against $prefix, and it ran"
  ;;

shared)
  quietly "$work/configure.log" configure "$source" "$work/shared" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DRATMAT_TESTS=OFF -DRATMAT_BENCH=OFF
  quietly "$work/build.log" cmake --build "$work/shared" -j 2 --target ratmat flpsz
  # The programs of a shared build load the library.
  needed "$work/shared/bin/flpsz" | grep -qx 'libratmat.so.1' || fail "flpsz does not load libratmat.so.1"
  "$work/shared/bin/flpsz" --version >/dev/null || fail "flpsz of the shared build does not run"
  quietly "$work/install.log" cmake --install "$work/shared" --prefix "$prefix" --component library
  lib=$prefix/$libdir
  [ -f "$lib/libratmat.so.1.0.0" ] && [ -L "$lib/libratmat.so.1" ] && [ -L "$lib/libratmat.so" ] ||
    fail "installed: $(cd "$lib" && echo libratmat*)"
  [ ! -e "$lib/libratmat.a" ] || fail "a shared build installed libratmat.a"
  [ "$(readelf -d "$lib/libratmat.so.1.0.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" = libratmat.so.1 ] ||
    fail "libratmat.so's SONAME is not libratmat.so.1"
  cmake_consumer "$work/app"
  needed "$work/app/app" | grep -qx 'libratmat.so.1' || fail "the consumer does not load libratmat.so.1"
  same_output "$work/app/app"
  echo "BUILD_SHARED_LIBS=ON: libratmat.so.1 installed, and a program built against it ran"
  ;;

subproject)
  # Without a build type of its own, the build stays without one.
  quietly "$work/configure.log" configure "$here/subproject" "$work/app" -DRATMAT_SOURCE_DIR="$source"
  [ "$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$work/app/CMakeCache.txt")" = "" ] ||
    fail "ratmat set the build type of the project around it"
  for part in tests bench fuzz web; do
    [ ! -e "$work/app/ratmat/$part" ] || fail "a project around ratmat configures ratmat's $part"
  done
  tests=$(ctest --test-dir "$work/app" -N | sed -n 's/^Total Tests: //p')
  [ "${tests:-0}" = 0 ] || fail "a project around ratmat gets $tests tests of ratmat"
  quietly "$work/build.log" cmake --build "$work/app" -j 2 --target app
  same_output "$work/app/app"
  # On request, the tests are there.
  quietly "$work/configure.log" configure "$here/subproject" "$work/app" -DRATMAT_TESTS=ON
  tests=$(ctest --test-dir "$work/app" -N | sed -n 's/^Total Tests: //p')
  [ "${tests:-0}" != 0 ] || fail "RATMAT_TESTS=ON gives no tests"
  echo "add_subdirectory: the library without the tests or the benchmark, $tests tests on request"
  ;;

manual)
  quietly "$work/install.log" cmake --install "$build" --prefix "$prefix"
  page=$source/man/ratmat.3
  # The page's EXAMPLES: the program, then what it prints, each between .EX
  # and .EE, with the page's escapes undone.
  example() {  # example N: the Nth block of EXAMPLES
    sed -n '/^\.SH EXAMPLES/,/^\.SH SEE ALSO/p' "$page" |
      awk -v n="$1" '/^\.EX/ { k++; inside = 1; next } /^\.EE/ { inside = 0; next } inside && k == n' |
      sed 's/\\-/-/g; s/\\e/\\/g'
  }
  example 1 >"$work/example.cpp"
  example 2 >"$work/expected.txt"
  grep -q 'ratmat::invm' "$work/example.cpp" || fail "$page: no program that calls invm in EXAMPLES"
  [ -s "$work/expected.txt" ] || fail "$page: no output of the example"
  quietly "$work/compile.log" "$cxx" -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion \
    -Wshadow -Wold-style-cast -Werror $flags -I"$prefix/include" -o "$work/example" "$work/example.cpp" \
    -L"$prefix/$libdir" -lratmat
  "$work/example" >"$work/printed.txt" || fail "the example ended with status $?"
  # The page cannot show the blanks that end its lines.
  sed 's/ *$//' "$work/printed.txt" >"$work/printed-trimmed.txt"
  diff -u "$work/expected.txt" "$work/printed-trimmed.txt" || fail "the example printed other output than the page says"
  echo "ratmat(3): its example built against $prefix and printed what the page says"
  ;;

*)
  fail "consumer.sh: no mode '$mode'"
  ;;
esac
