#!/usr/bin/env bash
# Every program's LaTeX handouts compile with pdflatex without a warning and
# without an overfull or underfull box, and the text of the PDF (pdftotext)
# holds every number of every matrix and of k: random demonstrations, the
# program's own kind of given values, entries as wide as they may be, and a
# zero pivot in the inverse programs. Then the manual's example of a LaTeX
# handout, run as it stands.
# usage: latex.sh BIN_DIR MANUAL PROGRAM...
set -euo pipefail
bin=$(cd "$1" && pwd) manual=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2
. "$(dirname "$0")/../support/need.sh"
need pdflatex texlive-latex-base
need pdftotext poppler-utils

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-latex.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The numbers a handout's matrices and k hold, one a line.
numbers_of_tex() {
  sed -n '/\\begin{pmatrix}/,/\\end{pmatrix}/p; /^\\noindent k : /p' "$1" | grep -o '[0-9]\+' || true
}

# Sets args to values of the program's own kind: whole numbers or
# fractions, in the shapes it takes; with "wide", entries of 16 digits over
# 16 digits, as wide as they may be: five columns of them are wider than the
# line (and the products of these pass the exact range: the handout then
# ends with that failure).
own_values() {
  local wide=${1:-} n=1 d=""
  case $program in *q) d=/3 ;; esac
  if [ "$wide" = wide ]; then
    n=9007199254740991
    case $program in *q) d=/9007199254740990 ;; esac
  fi
  local a="$n$d -2 0; 1 -$n$d 4; 0 5 $n" b="1 0 $n$d; 0 -1 0; 7 0 1"
  case $program in
    nula? | nuls? | nuln?) args=(--matrix "A=$n$d -$n$d $n$d -$n$d $n; 0 $n$d -1 2 -$n") ;;
    nulm?) args=(--matrix "A=$a") ;;
    flpt? | flprcp?) args=(--matrix "m=$a") ;;
    flpk?) args=(--matrix "A=$a" --scalar "-$n$d") ;;
    *) args=(--matrix "A=$a" --matrix "B=$b") ;;
  esac
}

failed=0 documents=0
check() {
  local name=$1; shift
  local status=0
  "$bin/$program" --handout=latex "$@" </dev/null >"$name.tex" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "$program $*: status $status"; failed=1; return
  fi
  if ! pdflatex -interaction=nonstopmode -halt-on-error "$name.tex" >/dev/null 2>&1; then
    echo "$program $*: pdflatex failed"; tail -20 "$name.log"; failed=1; return
  fi
  if grep -n 'Warning\|Overfull\|Underfull' "$name.log"; then
    echo "$program $*: the log above"; failed=1; return
  fi
  pdftotext -raw "$name.pdf" "$name.txt"
  numbers_of_tex "$name.tex" | sort | uniq -c >"$name.want"
  grep -o '[0-9]\+' "$name.txt" | sort | uniq -c >"$name.have"
  [ -s "$name.want" ] || { echo "$program $*: no matrices"; failed=1; return; }
  if ! awk 'NR == FNR { have[$2] = $1; next }
            have[$2] < $1 { print "  " $2 ": " $1 " in the matrices, " (have[$2] + 0) " in the PDF"; bad = 1 }
            END { exit bad }' "$name.have" "$name.want"; then
    echo "$program $*: the PDF lacks entries"; failed=1; return
  fi
  documents=$((documents + 1))
}

for program in "$@"; do
  check "$program-random" --seed 7 --count 2
  check "$program-seed" --seed 4242
  own_values
  check "$program-given" "${args[@]}"
  own_values wide
  check "$program-wide" "${args[@]}"
  case $program in
    flprcp?) check "$program-pivot" --matrix "m=1 2; 2 4" ;;
    rcppr?) check "$program-pivot" --matrix "A=1 1; 0 1" --matrix "B=-1 1; 1 1" ;;
  esac
done
# The manual's example: its commands from EXAMPLES, in bold, the roff
# escapes undone, as a Unix shell takes them (not the Windows ones): the
# LaTeX handout and the pdflatex after it.
example=$(sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$manual" |
  awk '/^\.i[ef] \\n\[windows\] \\\{/ { windows = 1; next } windows && /^\.\\}/ { windows = 0; next } !windows' |
  sed -n 's/^\.B "\(.*\)"$/\1/p' | sed 's/\\-/-/g; s/\\(dq/"/g' |
  awk '/--handout=latex/ { print; handout = 1; next } handout && /^pdflatex / { print; exit }' || true)
if [ "$(wc -l <<<"$example")" != 2 ]; then
  echo "$manual: no example of a LaTeX handout and its pdflatex in EXAMPLES: '$example'"; failed=1
else
  mkdir example
  if ! (cd example && PATH=$bin:$PATH bash -e -c "$example" </dev/null >log 2>&1); then
    echo "the manual's example failed:"; echo "$example"; cat example/log; failed=1
  elif grep -n 'Warning\|Overfull\|Underfull' example/*.log; then
    echo "the manual's example: the log above"; failed=1
  fi
fi

[ "$failed" = 0 ] || exit 1
echo "$documents LaTeX handouts of $# programs compile cleanly and their PDFs hold their entries"
