#!/usr/bin/env bash
# Every program of a Windows build carries its version information (what
# Explorer shows under Properties, Details): the product, the version, its
# own file name, the copyright and licence.
#
#   version.sh WINDOWS_BIN VERSION PROGRAM_LIST
set -u
bin=$1 version=$2 list=$3
. "$(dirname "$0")/../support/need.sh"
windres=x86_64-w64-mingw32-windres
need "$windres" binutils-mingw-w64-x86-64
IFS=. read -r major minor patch <<<"$version"

failures=0
count=0
while read -r name; do
    count=$((count + 1))
    exe=$bin/$name.exe
    rc=$("$windres" -i "$exe" -O rc 2>&1) || { echo "FAIL: $name.exe: $rc"; failures=$((failures + 1)); continue; }
    for want in " FILEVERSION $major, $minor, $patch, 0" " PRODUCTVERSION $major, $minor, $patch, 0" \
                "VALUE \"ProductName\", \"ratmat\"" "VALUE \"ProductVersion\", \"$version\"" \
                "VALUE \"FileVersion\", \"$version\"" "VALUE \"OriginalFilename\", \"$name.exe\"" \
                "VALUE \"InternalName\", \"$name\"" "VALUE \"FileDescription\", \"$name: "; do
        grep -qF -- "$want" <<<"$rc" || { echo "FAIL: $name.exe lacks $want"; failures=$((failures + 1)); }
    done
    grep -q 'VALUE "LegalCopyright", "Copyright (c) .*, MIT License"' <<<"$rc" ||
        { echo "FAIL: $name.exe: no copyright and licence"; failures=$((failures + 1)); }
done <"$list"
[ "$count" -gt 0 ] || { echo "FAIL: no programs in $list"; exit 1; }
echo "$count programs, $failures missing or wrong version fields"
[ "$failures" -eq 0 ]
