#!/usr/bin/env bash
# Builds the Windows zip from a Windows build and checks it: exactly the
# programs, the README, the licence and the manual, and programs that run
# from the unpacked folder alone, as on a Windows without anything else
# installed (compared with the Linux build as compare.sh does).
#
#   package.sh WINDOWS_BUILD LINUX_BIN SOURCE_DIR
set -u
build=$1 linux_bin=$2 source=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

(cd "$build" && cpack -G ZIP -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G ZIP"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$work/ratmat-$version-win64.zip
[ -f "$zip" ] || fail "no ratmat-$version-win64.zip"

top=ratmat-$version-win64
{
    sed "s|\$|.exe|" "$build/programs.txt"
    printf '%s\n' README.md LICENSE.txt ratmat.html
} | sed "s|^|$top/|" | sort >"$work/want"
(cd "$work" && cmake -E tar tf "$zip") | sort >"$work/got"
diff "$work/want" "$work/got" >"$work/diff" || { cat "$work/diff"; fail "the zip holds other files (< wanted, > held)"; }

(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack the zip"
cmp -s "$source/README.md" "$work/$top/README.md" || fail "README.md is not the source's"
cmp -s "$source/LICENSE" "$work/$top/LICENSE.txt" || fail "LICENSE.txt is not the source's LICENSE"
html=$work/$top/ratmat.html
head -n 1 "$html" | grep -qi '^<!DOCTYPE html>' || fail "ratmat.html is not HTML"
while read -r name; do
    grep -q "$name" "$html" || fail "the manual does not name $name"
done <"$build/programs.txt"

"$here/compare.sh" run "$linux_bin" "$work/$top" "$(head -n 1 "$build/programs.txt")"
