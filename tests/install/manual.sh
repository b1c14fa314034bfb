#!/usr/bin/env bash
# Lints the manual pages and checks, in a fresh install, that the family
# page ratmat(1) and every program have their own compressed page, that man
# finds each under its name, that whatis gives one line naming the program's
# identity and entries, the ones its --help states, and that apropos finds
# every page by the words ratmat and matrix. The family page states each
# program's identity and size arguments as its --help does. The library's
# page ratmat(3) (beside SOURCE_PAGE, as ratmat.3) is installed compressed,
# man 3 ratmat shows it, and whatis and apropos find it.
# usage: manual.sh BUILD_DIR SOURCE_PAGE PROGRAM...
set -euo pipefail
build=$1 source_page=$2; shift 2
. "$(dirname "$0")/../support/need.sh"
need mandoc mandoc
need man man-db
need mandb man-db
need whatis man-db

failed=0
library_page=$(dirname "$source_page")/ratmat.3
for page in "$source_page" "$library_page" "$build/man/ratmat" "${@/#/$build/man/}"; do
  [ "$page" = "$library_page" ] || page=${page%.1}.1
  lint=$(mandoc -T lint -W warning "$page" 2>&1) || { echo "$lint"; failed=1; continue; }
  [ -z "$lint" ] || { echo "$lint"; failed=1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
man1=$prefix/share/man/man1

# Only the family page and the programs' pages, each a gzip file of its own.
extra=$(cd "$man1" && ls | grep -vxF -f <(printf '%s.1.gz\n' ratmat "$@") || true)
[ -z "$extra" ] || { echo "unexpected in man1: $extra"; failed=1; }

export MANPATH=$prefix/share/man HOME=$work/home LC_ALL=C
mkdir -p "$HOME"
mandb -q -u "$MANPATH" >/dev/null 2>&1 || { echo "mandb failed on $MANPATH"; failed=1; }
for name in ratmat "$@"; do
  page=$man1/$name.1.gz
  if [ -L "$page" ] || ! gzip -t "$page" 2>/dev/null; then
    echo "$name: $page is not a compressed page of its own"; failed=1; continue
  fi
  found=$(man -w "$name" 2>/dev/null) || found=
  [ "$found" = "$page" ] || { echo "man $name finds '$found', not $page"; failed=1; }
done
lines=$(whatis -l ratmat 2>&1 | tr -s " " | sort) || true
want="ratmat (1) - twenty-two programs that demonstrate identities of matrix algebra on exact fractions
ratmat (3) - C++ library of exact fractions and matrices"
[ "$lines" = "$want" ] || { echo "whatis ratmat: '$lines', expected '$want'"; failed=1; }
# The library's page, in man3.
library=$prefix/share/man/man3/ratmat.3.gz
{ [ ! -L "$library" ] && gzip -t "$library" 2>/dev/null; } || { echo "$library is not a compressed page"; failed=1; }
found=$(man -w 3 ratmat 2>/dev/null) || found=
[ "$found" = "$library" ] || { echo "man -w 3 ratmat finds '$found', not $library"; failed=1; }
apropos -l ratmat 2>/dev/null | grep -q '^ratmat (3) ' || { echo "apropos ratmat does not list ratmat(3)"; failed=1; }

# The family page's SYNOPSIS: each program's size arguments, in lower case.
synopsis_operands() {  # synopsis_operands PROGRAM
  sed -n '/^\.SH SYNOPSIS/,/^\.SH/p' "$source_page" | awk -v p="$1" '
    /^\.PP/ { if (seen) exit; next }
    $1 == ".B" && $2 == p { seen = 1 }
    seen && /^\.RI \[/ && !/option/ { sub(/^\.RI \[ */, ""); sub(/ *\]$/, ""); gsub(/"/, ""); print; exit }'
}
family=$(sed 's/\\-/-/g' "$source_page")
for word in ratmat matrix; do
  listed=$(apropos -l "$word" 2>/dev/null | sed 's/ .*//' | sort -u)
  for name in ratmat "$@"; do
    grep -qxF "$name" <<<"$listed" || { echo "apropos $word does not list $name"; failed=1; }
  done
done
for program in "$@"; do
  [ -x "$prefix/bin/$program" ] || { echo "$program: not installed in bin"; failed=1; }
  # The identity, the entries and the size arguments as --help states them.
  usage=$("$prefix/bin/$program" --help)
  identity=$(sed -n '/^Shows the identity/{n;n;s/^ *//;p;}' <<<"$usage")
  entries=$(grep -o 'matrices of [a-z ]*' <<<"$usage" | head -1)
  operands=$(sed -n "1s/^Usage: $program \[OPTION\]\.\.\. \[\(.*\)\]$/\1/p" <<<"$usage" | tr A-Z a-z)
  want="$program (1) - demonstrate the matrix identity $identity on $entries (ratmat)"
  lines=$(whatis -l "$program" 2>&1 | tr -s " ") || true
  [ "$lines" = "$want" ] || { echo "whatis $program: '$lines', expected '$want'"; failed=1; }
  grep -qF -- "$identity" <<<"$family" || { echo "$source_page does not state '$identity' ($program)"; failed=1; }
  [ -n "$operands" ] && [ "$(synopsis_operands "$program")" = "$operands" ] ||
    { echo "$source_page: $program's synopsis has '$(synopsis_operands "$program")', --help '$operands'"; failed=1; }
done
[ "$failed" = 0 ] || exit 1

# A page renders under its program's name with the options and statuses.
# (its lines joined: a phrase may wrap anywhere)
text=$(MANWIDTH=80 man -P cat rcpprq 2>&1 | tr -s " \n" "  ")
for want in "RCPPRQ(1)" "rcpprq - demonstrate the matrix identity invAB = invB invA" "--seed" "--help" "--version" \
            "--matrix" "--handout" "EXIT STATUS" "141" "value too large for exact arithmetic"; do
  grep -qF -- "$want" <<<"$text" || { echo "man rcpprq lacks '$want'"; echo "$text"; exit 1; }
done
text=$(MANWIDTH=80 man -P cat ratmat 2>&1 | tr -s " \n" "  ")
for want in "RATMAT(1)" "ratmat - twenty-two programs" "SYNOPSIS" "flptz" "nulmq"; do
  grep -qF -- "$want" <<<"$text" || { echo "man ratmat lacks '$want'"; echo "$text"; exit 1; }
done
# The library's page: the shapes of invm's ten matrices, the checks, the
# failure stop, the rules and the example.
text=$(MANWIDTH=80 man -P cat 3 ratmat 2>&1 | tr -s " \n" "  ")
for want in "RATMAT(3)" "#include <ratmat/ratmat.hpp>" "augmented n x 2n: [X | I]" "work n x 2n: L [X | I]" "The normal form" \
            "The exactness rule" "invm() error - matrices share storage" \
            "mulm() error - result matrix smaller than the product" "setfailurestop" "throw" "EXAMPLES"; do
  grep -qF -- "$want" <<<"$text" || { echo "man 3 ratmat lacks '$want'"; echo "$text"; exit 1; }
done
echo "manual pages lint clean; ratmat(1), ratmat(3) and $# programs each have their own page and whatis line, apropos finds them"
