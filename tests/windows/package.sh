#!/usr/bin/env bash
# Builds the Windows zip from a Windows build and checks it: exactly the
# programs, the user's README, the licence and the manual, as Windows text
# (CR LF); a README and a manual that speak of Windows commands, not of a
# Unix shell or of building; and programs that run from the unpacked folder
# alone, as on a Windows without anything else installed (compared with the
# Linux build as compare.sh does), also as the manual's Windows commands
# give them.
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
    printf '%s\n' README.txt LICENSE.txt ratmat.html
} | sed "s|^|$top/|" | sort >"$work/want"
(cd "$work" && cmake -E tar tf "$zip") | sort >"$work/got"
diff "$work/want" "$work/got" >"$work/diff" || { cat "$work/diff"; fail "the zip holds other files (< wanted, > held)"; }

(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack the zip"
readme=$work/$top/README.txt
for f in README.txt LICENSE.txt; do
    if grep -qv $'\r$' "$work/$top/$f"; then fail "$f has lines without CR LF"; fi
done
tr -d '\r' <"$work/$top/LICENSE.txt" | cmp -s "$source/LICENSE" - || fail "LICENSE.txt is not the source's LICENSE"
html=$work/$top/ratmat.html
head -n 1 "$html" | grep -qi '^<!DOCTYPE html>' || fail "ratmat.html is not HTML"
# The manual's text, its tags and entities undone, and the README's.
manual=$(sed 's/<[^>]*>//g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g; s/&#x2010;/-/g' "$html")
user=$(tr -d '\r' <"$readme")
for want in "flpsz.exe 3" "nulnq.exe 2 5 <NUL" "nulaz.exe 2 3 <NUL" "rcpprz.exe --seed 29 2" 'PowerShell' \
            ".\\flpsz.exe 3"; do
    grep -qF -- "$want" <<<"$manual" || fail "the manual does not give '$want'"
done
for want in "cmd" "cd %USERPROFILE%\\Downloads\\$top" ".\\flpsz.exe 3" "PowerShell" "Return" \
            "Press 'X' Return to stop" "--seed" "--help" "--version" "%ERRORLEVEL%" '$LASTEXITCODE' \
            "ratmat.html" "LICENSE.txt"; do
    grep -qF -- "$want" <<<"$user" || fail "README.txt does not say '$want'"
done
# Nothing of a Unix shell, nor of building or benchmarks.
for unix in "/dev/null" "/dev/zero" "printf" "SIGPIPE" "| head"; do
    ! grep -qF -- "$unix" <<<"$manual" || fail "the manual still gives '$unix'"
    ! grep -qF -- "$unix" <<<"$user" || fail "README.txt gives '$unix'"
done
for developer in "make " "cmake" "bench" "MinGW" "Wine" "apt"; do
    ! grep -qiF -- "$developer" <<<"$user" || fail "README.txt speaks of '$developer'"
done
# Every command of the manual names its program as Windows has it: a
# command, in bold, that begins with a program's name and goes on with its
# arguments gives it as NAME.exe.
while read -r name; do
    bare=$(grep -oE "<b>(\\.\\\\)?$name [^<]*</b>" "$html" || true)
    [ -z "$bare" ] || fail "the manual gives a command without .exe: $bare"
done <"$build/programs.txt"
for want in ".\\flpsq.exe --seed 7 --handout=latex 3 | Set-Content" "flppq.exe --seed 7 --worksheet=latex --count 30 3 >sheet.tex" \
            'cmd /c "nulnq.exe 2 5 <NUL"'; do
    grep -qF -- "$want" <<<"$(sed 's/&quot;/"/g' <<<"$manual")" || fail "the manual does not give '$want'"
done
# Each program and its identity, as its --help states it.
while read -r name; do
    grep -q "$name" "$html" || fail "the manual does not name $name"
    grep -qw "$name" <<<"$user" || fail "README.txt does not name $name"
    identity=$(sed -n '/^Shows the identity/{n;n;s/^ *//;p;}' <<<"$("$linux_bin/$name" --help)")
    grep -qF -- "$identity" <<<"$user" || fail "README.txt does not give $name's identity '$identity'"
done <"$build/programs.txt"

# The end of input as the manual gives it in a Command Prompt.
"$here/compare.sh" cmd "$linux_bin" "$work/$top" "nulaz --seed 5 2 3 </dev/null" "nulaz.exe --seed 5 2 3 <NUL" ||
    fail "the manual's end of input"

"$here/compare.sh" run "$linux_bin" "$work/$top" "$(head -n 1 "$build/programs.txt")"
