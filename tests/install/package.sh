#!/usr/bin/env bash
# Builds the Debian package into a fresh folder, unpacks it, runs a program
# from it, builds a CMake project against the library in it (one multiarch
# libdir for the library, its CMake files and ratmat.pc) and checks the
# control fields against what the programs link; or, with lintian as the
# third argument, builds it and runs lintian on it, which must report
# neither errors nor warnings, and, with -I --pedantic, no hardening tag
# (but in a sanitizer build, which is not hardened: FLAGS, the sanitizers'
# flags, are then not empty, and the CMake project is built with them).
# usage: package.sh BUILD_DIR VERSION FLAGS [lintian]
set -euo pipefail
build=$1 version=$2 flags=$3 mode=${4:-}
. "$(dirname "$0")/../support/need.sh"

for tool in cpack ldd readelf; do
  command -v "$tool" >/dev/null || { echo "$tool is required"; exit 1; }
done
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
[ "$mode" != lintian ] || need lintian lintian

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one .deb:"; ls -l "$work/out"; exit 1
fi
deb=${debs[0]}

if [ "$mode" = lintian ]; then
  # Errors and warnings fail, and any tag of the programs' hardening (relro,
  # bindnow, fortify, PIE) down to the pedantic ones; the rest is shown.
  report=$(lintian -I --pedantic --fail-on error,warning "$deb" 2>&1) && status=0 || status=$?
  report=$(grep -v 'running with root privileges' <<<"$report" || true)
  [ -z "$report" ] || echo "$report"
  [ "$status" = 0 ] || { echo "lintian: status $status"; exit 1; }
  if [ -n "$flags" ]; then
    echo "lintian: $(basename "$deb") has no errors and no warnings (hardening not checked: a sanitizer build)"
    exit 0
  fi
  ! grep -q ' hardening-' <<<"$report" || { echo "lintian: hardening tags above"; exit 1; }
  echo "lintian: $(basename "$deb") has no errors, no warnings and no hardening tags"
  exit 0
fi

field() { dpkg-deb -f "$deb" "$1"; }
failed=0
expect() {  # expect FIELD VALUE
  local got; got=$(field "$1")
  [ "$got" = "$2" ] || { echo "$1: '$got', expected '$2'"; failed=1; }
}
expect Package ratmat
expect Version "$version"
expect Architecture "$(dpkg --print-architecture)"
for f in Maintainer Description Section; do
  [ -n "$(field "$f")" ] || { echo "$f is empty"; failed=1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/flpsz usr/bin/nulsz usr/include/ratmat/ratmat.hpp \
         usr/share/man/man1/flpsz.1.gz usr/share/man/man1/nulsz.1.gz usr/share/man/man1/ratmat.1.gz \
         usr/share/man/man3/ratmat.3.gz \
         usr/share/doc/ratmat/copyright usr/share/doc/ratmat/changelog.gz; do
  [ -f "$root/$f" ] || { echo "not in the package: $f"; failed=1; }
done
expect Section math
expect Priority optional
for p in "$root"/usr/bin/*; do
  ! readelf -S "$p" | grep -qF .symtab || { echo "$p is not stripped"; failed=1; }
done
# The library, its CMake files and ratmat.pc in the one multiarch libdir.
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in "$libdir/libratmat.a" "$libdir/cmake/ratmat/ratmatConfig.cmake" "$libdir/pkgconfig/ratmat.pc"; do
  [ -f "$root/$f" ] || { echo "not in the package: $f"; failed=1; }
done
elsewhere=$(cd "$root" && find usr -name 'libratmat*' -o -name 'ratmat*.cmake' -o -name ratmat.pc | grep -v "^$libdir/" || true)
[ -z "$elsewhere" ] || { echo "outside $libdir: $elsewhere"; failed=1; }
# ratmat.pc where pkg-config looks, for the prefix /usr and its library.
pc=$root/$libdir/pkgconfig/ratmat.pc
if [ -f "$pc" ]; then
  pc_libdir=$(sed -n 's|^libdir=${prefix}|/usr|p' "$pc")
  [ "$pc_libdir" = "/$libdir" ] && [ -f "$root$pc_libdir/libratmat.a" ] && grep -qx 'prefix=/usr' "$pc" ||
    { echo "ratmat.pc does not point into /usr at the library:"; cat "$pc"; failed=1; }
else
  echo "not in the package: ${pc#"$root"/}"; failed=1
fi

# Depends names the package of every shared library a program needs.
depends=$(field Depends)
[ -n "$depends" ] || { echo "Depends is empty"; failed=1; }
depended=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')  # names only
owner() {  # the package that holds a library file
  local path=$1 real candidate
  real=$(realpath "$path")
  for candidate in "$path" "$real" "${path#/usr}" "${real#/usr}" "/usr$path" "/usr$real"; do
    dpkg -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
  done
  return 1
}
# The libraries each program names itself (what it loads through them is
# their packages' own dependency).
libraries=$(for p in "$root"/usr/bin/*; do
  needed=$(readelf -d "$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  ldd "$p" | awk -v needed="$needed" 'BEGIN { split(needed, n, "\n"); for (i in n) want[n[i]] = 1 }
                                      $2 == "=>" && ($1 in want) && $3 ~ /^\// {print $3}'
done | sort -u)
# Loading the C++ runtime costs a demonstration a share of its time: the
# programs carry the little of it they use.
for lib in $libraries; do
  case $(basename "$lib") in
    libstdc++.so*|libgcc_s.so*) echo "a program loads $lib"; failed=1 ;;
  esac
done
for lib in $libraries; do
  pkg=$(owner "$lib") || { echo "no package holds $lib"; failed=1; continue; }
  grep -qxF -- "$pkg" <<<"$depended" || { echo "Depends lacks $pkg (for $lib): $depends"; failed=1; }
done

# A program from the package runs: help screen, one demonstration, X.
status=0
out=$(printf '\nx\n' | "$root/usr/bin/nulsz" 2 2) || status=$?
[ "$status" = 0 ] || { echo "nulsz ended with status $status"; failed=1; }
grep -qF "A - A = 0" <<<"$out" || { echo "nulsz printed no help title"; failed=1; }
grep -qF "Press 'X' Return to stop" <<<"$out" || { echo "nulsz reached no stop prompt"; failed=1; }

# A CMake project finds the library in the package and builds against it.
consumer=$(dirname "$0")/consumer
if cmake -S "$consumer" -B "$work/app" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$root/usr" \
     -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
     -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >"$work/app.log" 2>&1 &&
   cmake --build "$work/app" >>"$work/app.log" 2>&1; then
  found=$(sed -n 's/^ratmat_DIR:PATH=//p' "$work/app/CMakeCache.txt")
  [ "$found" = "$root/$libdir/cmake/ratmat" ] || { echo "ratmat found in '$found', not in $libdir"; failed=1; }
  "$work/app/app" | diff -u "$consumer/expected.txt" - || { echo "the consumer printed other output"; failed=1; }
else
  cat "$work/app.log"; echo "a CMake project does not build against the package"; failed=1
fi

[ "$failed" = 0 ] || exit 1
echo "$(basename "$deb"): Depends: $depends; the library, its CMake files and ratmat.pc in /$libdir"
