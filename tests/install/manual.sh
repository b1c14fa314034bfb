#!/usr/bin/env bash
# Lints the manual pages (mandoc down to its style notes, groff's warnings;
# the Windows variant of the family page too) and checks, in a fresh
# install, that the family page ratmat(1) and every program have their own
# compressed page, that man finds each under its name, that whatis gives
# one line, whole in 80 columns, naming the program's identity, the one its
# --help states, that each program's page describes the options its --help
# lists and no other program's, and that apropos finds every page by the
# word ratmat. The family page states each program's identity and size
# arguments as its --help does. The library's pages (man/*.3, where there
# are any) are linted, installed in man3 and found by man, whatis and
# apropos.
# usage: manual.sh BUILD_DIR SOURCE_PAGE PROGRAM...
set -euo pipefail
build=$1 source_page=$2; shift 2
. "$(dirname "$0")/../support/need.sh"
need mandoc mandoc
need groff groff-base
need man man-db
need mandb man-db
need whatis man-db

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT
sed 's/^\.nr windows 0$/.nr windows 1/' "$source_page" >"$work/ratmat-windows.1"
library_pages=("$(dirname "$source_page")"/*.3)
[ -e "${library_pages[0]}" ] || library_pages=()

failed=0
for page in "$source_page" "$work/ratmat-windows.1" "$build/man/ratmat.1" "${@/%/.1}" "${library_pages[@]}"; do
  [ "${page#/}" != "$page" ] || page=$build/man/$page
  lint=$(mandoc -T lint -W style "$page" 2>&1) || { echo "$lint"; failed=1; continue; }
  [ -z "$lint" ] || { echo "$lint"; failed=1; }
  lint=$(groff -man -ww -z "$page" 2>&1) || { echo "$lint"; failed=1; continue; }
  [ -z "$lint" ] || { echo "$page: $lint"; failed=1; }
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
man1=$prefix/share/man/man1

# Only the family page and the programs' pages, each a gzip file of its own.
extra=$(cd "$man1" && ls | grep -vxF -f <(printf '%s.1.gz\n' ratmat "$@") || true)
[ -z "$extra" ] || { echo "unexpected in man1: $extra"; failed=1; }
[ ${#library_pages[@]} != 0 ] || [ ! -e "$prefix/share/man/man3" ] || { echo "a man3 without man/*.3"; failed=1; }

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
# whatis's line for a page, as an 80-column terminal shows it, blanks squeezed;
# it ends in "..." where the description did not fit.
whatis_line() { COLUMNS=80 whatis -s 1 "$@" 2>&1 | tr -s " "; }
lines=$(whatis_line ratmat) || true
want="ratmat (1) - programs that demonstrate matrix identities on fractions"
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
listed=$(apropos -l ratmat 2>/dev/null | sed 's/ .*//' | sort -u)
for name in ratmat "$@"; do
  grep -qxF "$name" <<<"$listed" || { echo "apropos ratmat does not list $name"; failed=1; }
done
apropos -l matrix 2>/dev/null | grep -q '^ratmat (1)' || { echo "apropos matrix does not list ratmat"; failed=1; }
for program in "$@"; do
  [ -x "$prefix/bin/$program" ] || { echo "$program: not installed in bin"; failed=1; }
  # The identity, the entries and the size arguments as --help states them.
  usage=$("$prefix/bin/$program" --help)
  identity=$(sed -n '/^Shows the identity/{n;n;s/^ *//;p;}' <<<"$usage")
  entries=$(grep -o 'matrices of [a-z ]*' <<<"$usage" | head -1)
  operands=$(sed -n "1s/^Usage: $program \[OPTION\]\.\.\. \[\(.*\)\]$/\1/p" <<<"$usage" | tr A-Z a-z)
  want="$program (1) - $identity (ratmat ${program: -1})"
  lines=$(whatis_line "$program") || true
  [ "$lines" = "$want" ] || { echo "whatis $program: '$lines', expected '$want'"; failed=1; }
  # The options of its --help, and of the options only some programs
  # take, none that it does not.
  page=$(MANWIDTH=80 man -P cat "$program" 2>/dev/null)
  for option in --seed --matrix --scalar --steps --handout --worksheet --count; do
    in_help=0 in_page=0
    grep -q -- "^ *$option[ =[]" <<<"$usage" && in_help=1
    grep -q -- "$option\b" <<<"$page" && in_page=1
    [ "$in_help" = "$in_page" ] ||
      { echo "$program: --help lists $option: $in_help; its page describes it: $in_page"; failed=1; }
  done
  grep -qF -- "$identity" <<<"$family" || { echo "$source_page does not state '$identity' ($program)"; failed=1; }
  [ -n "$operands" ] && [ "$(synopsis_operands "$program")" = "$operands" ] ||
    { echo "$source_page: $program's synopsis has '$(synopsis_operands "$program")', --help '$operands'"; failed=1; }
done
for page in "${library_pages[@]}"; do
  name=$(basename "$page" .3)
  installed=$prefix/share/man/man3/$name.3.gz
  [ -f "$installed" ] && gzip -t "$installed" 2>/dev/null || { echo "$name(3): not installed as $installed"; failed=1; continue; }
  found=$(man -w 3 "$name" 2>/dev/null) || found=
  [ "$found" = "$installed" ] || { echo "man 3 $name finds '$found', not $installed"; failed=1; }
  whatis -l -s 3 "$name" 2>/dev/null | grep -q "^$name (3) *- " || { echo "whatis has no line for $name(3)"; failed=1; }
  apropos -l -s 3 ratmat 2>/dev/null | grep -q "^$name (3)" || { echo "apropos ratmat does not list $name(3)"; failed=1; }
done
[ "$failed" = 0 ] || exit 1

# A page renders under its program's name with the options and statuses.
# (its lines joined: a phrase may wrap anywhere)
text=$(MANWIDTH=80 man -P cat rcpprq 2>&1 | tr -s " \n" "  ")
for want in "RCPPRQ(1)" "rcpprq - invAB = invB invA (ratmat q)" "--seed" "--help" "--version" \
            "--matrix" "--steps" "--handout" "--worksheet" "EXIT STATUS" "141" "value too large for exact arithmetic"; do
  grep -qF -- "$want" <<<"$text" || { echo "man rcpprq lacks '$want'"; echo "$text"; exit 1; }
done
text=$(MANWIDTH=80 man -P cat ratmat 2>&1 | tr -s " \n" "  ")
for want in "RATMAT(1)" "ratmat - programs that demonstrate" "SYNOPSIS" "flptz" "nulmq" "--worksheet"; do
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
echo "manual pages lint clean; ratmat, $# programs and ${#library_pages[@]} library pages each have their own page" \
  "and whatis line, apropos finds them"
