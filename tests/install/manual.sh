#!/usr/bin/env bash
# Lints the manual and checks, in a fresh install, that every program is
# installed and that man finds the one page under every program's name.
# usage: manual.sh BUILD_DIR PAGE PROGRAM...
set -euo pipefail
build=$1 page=$2; shift 2

for tool in mandoc man; do
  command -v "$tool" >/dev/null || { echo "$tool is required (apt-get install mandoc man-db)"; exit 1; }
done

lint=$(mandoc -T lint -W warning "$page" 2>&1) || { echo "$lint"; exit 1; }
[ -z "$lint" ] || { echo "$lint"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

man1=$prefix/share/man/man1
real=$(realpath "$man1/ratmat.1")
cmp -s "$real" "$page" || { echo "installed ratmat.1 is not the manual"; exit 1; }

failed=0
for program in "$@"; do
  if [ ! -x "$prefix/bin/$program" ]; then
    echo "$program: not installed in bin"; failed=1
  fi
  if [ ! -L "$man1/$program.1" ] || [ "$(realpath "$man1/$program.1")" != "$real" ]; then
    echo "$program: $man1/$program.1 is not a link to ratmat.1"; failed=1
  fi
  found=$(MANPATH=$prefix/share/man man -w "$program" 2>/dev/null) || found=
  if [ -z "$found" ] || [ "$(realpath "$found")" != "$real" ]; then
    echo "$program: man finds '$found', not ratmat.1"; failed=1
  fi
  sed -n '/^\.SH NAME/,/^\.SH/p' "$page" | grep -qw -- "$program" ||
    { echo "$program: not in the NAME section"; failed=1; }
done
[ "$failed" = 0 ] || exit 1

# The page renders under a program's name.
text=$(LC_ALL=C MANPATH=$prefix/share/man MANWIDTH=80 man -P cat flpsz 2>&1 | tr -s " ")
for want in "NAME" "flpsz, flpsq" "A - A = 0" "EXIT STATUS"; do
  grep -qF -- "$want" <<<"$text" || { echo "man flpsz lacks '$want'"; echo "$text"; exit 1; }
done
echo "manual lint clean; $# program names resolve to ratmat.1"
