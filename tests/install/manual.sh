#!/usr/bin/env bash
# Lints the manual pages and checks, in a fresh install, that every program
# has its own compressed page, that man finds it under the program's name,
# and that whatis gives one line naming the program's identity and entries,
# the ones its --help states.
# usage: manual.sh BUILD_DIR SOURCE_PAGE PROGRAM...
set -euo pipefail
build=$1 source_page=$2; shift 2
. "$(dirname "$0")/../support/need.sh"
need mandoc mandoc
need man man-db
need mandb man-db
need whatis man-db

failed=0
for page in "$source_page" "${@/#/$build/man/}"; do
  page=${page%.1}.1
  lint=$(mandoc -T lint -W warning "$page" 2>&1) || { echo "$lint"; failed=1; continue; }
  [ -z "$lint" ] || { echo "$lint"; failed=1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
man1=$prefix/share/man/man1

# Only the programs' pages, each a gzip file of its own.
extra=$(cd "$man1" && ls | grep -vxF -f <(printf '%s.1.gz\n' "$@") || true)
[ -z "$extra" ] || { echo "unexpected in man1: $extra"; failed=1; }

export MANPATH=$prefix/share/man HOME=$work/home LC_ALL=C
mkdir -p "$HOME"
mandb -q -u "$MANPATH" >/dev/null 2>&1 || { echo "mandb failed on $MANPATH"; failed=1; }
for program in "$@"; do
  page=$man1/$program.1.gz
  if [ ! -x "$prefix/bin/$program" ]; then
    echo "$program: not installed in bin"; failed=1
  fi
  if [ -L "$page" ] || ! gzip -t "$page" 2>/dev/null; then
    echo "$program: $page is not a compressed page of its own"; failed=1; continue
  fi
  found=$(man -w "$program" 2>/dev/null) || found=
  [ "$found" = "$page" ] || { echo "$program: man finds '$found', not $page"; failed=1; }

  # The identity and the entries as --help states them.
  usage=$("$prefix/bin/$program" --help)
  identity=$(sed -n '/^Shows the identity/{n;n;s/^ *//;p;}' <<<"$usage")
  entries=$(grep -o 'matrices of [a-z ]*' <<<"$usage" | head -1)
  want="$program (1) - demonstrate $identity on $entries"
  lines=$(whatis -l "$program" 2>&1 | tr -s " ") || true
  [ "$lines" = "$want" ] || { echo "whatis $program: '$lines', expected '$want'"; failed=1; }
done
[ "$failed" = 0 ] || exit 1

# A page renders under its program's name with the options and statuses.
# (its lines joined: a phrase may wrap anywhere)
text=$(MANWIDTH=80 man -P cat rcpprq 2>&1 | tr -s " \n" "  ")
for want in "RCPPRQ(1)" "rcpprq - demonstrate invAB = invB invA" "--seed" "--help" "--version" \
            "--matrix" "--handout" "EXIT STATUS" "141" "value too large for exact arithmetic"; do
  grep -qF -- "$want" <<<"$text" || { echo "man rcpprq lacks '$want'"; echo "$text"; exit 1; }
done
echo "manual pages lint clean; $# programs each have their own page and whatis line"
