#!/usr/bin/env bash
# Every program of a Windows build must run on a bare Windows: it may load
# only libraries that come with Windows itself, none of the compiler's
# (libstdc++, libgcc, winpthread).
#
#   imports.sh WINDOWS_BIN
set -u
. "$(dirname "$0")/../support/need.sh"
objdump=x86_64-w64-mingw32-objdump
need "$objdump" binutils-mingw-w64-x86-64
system="KERNEL32.dll msvcrt.dll"

failures=0
count=0
for exe in "$1"/*.exe; do
    [ -f "$exe" ] || continue
    count=$((count + 1))
    dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$dlls" ] || { echo "FAIL: $(basename "$exe"): no imports found"; failures=$((failures + 1)); }
    for dll in $dlls; do
        case " $system " in
            *" $dll "*) ;;
            *) echo "FAIL: $(basename "$exe") loads $dll"; failures=$((failures + 1)) ;;
        esac
    done
done
[ "$count" -gt 0 ] || { echo "FAIL: no programs in $1"; exit 1; }
echo "$count programs, $failures libraries beyond Windows's own"
[ "$failures" -eq 0 ]
