#!/usr/bin/env bash
# Every program's LaTeX handouts compile with pdflatex without a warning and
# without an overfull or underfull box; in the PDF no two words touch (their
# boxes in pdftotext -bbox-layout do not overlap: a denominator touching the
# numerator below it does), no page ends with a label whose matrix is on the
# next, and the text holds every entry of every matrix and of k: random
# demonstrations, the program's own kind of given values, entries as wide as
# they may be, a zero pivot in the inverse programs, and their working
# (--steps). Then the manual's example of a LaTeX handout, run as it stands.
# usage: latex.sh BIN_DIR MANUAL PROGRAM...
#        latex.sh --pdf FILE.pdf   (the checks of the PDF alone, on one file)
set -euo pipefail

# Pairs of words of a page of pdftotext -bbox-layout whose boxes overlap by
# more than a rounding, one of them with a letter or a digit: the pieces of
# a delimiter or of an arrow overlap one another, as the font builds them.
overlaps() {
  pdftotext -bbox-layout "$1" - | awk '
    function attr(s, key,   r) { r = s; sub(".*" key "=\"", "", r); sub("\".*", "", r); return r + 0 }
    function low(a, b) { return a < b ? a : b }
    function high(a, b) { return a > b ? a : b }
    /<page / { page++; n = 0 }
    /<word / {
      t = $0; sub(/.*">/, "", t); sub(/<\/word>.*/, "", t)
      n++; w[n] = t
      x0[n] = attr($0, "xMin"); y0[n] = attr($0, "yMin"); x1[n] = attr($0, "xMax"); y1[n] = attr($0, "yMax")
      for (i = 1; i < n; i++) {
        if (w[i] !~ /[0-9A-Za-z]/ && t !~ /[0-9A-Za-z]/) continue
        dx = low(x1[i], x1[n]) - high(x0[i], x0[n]); dy = low(y1[i], y1[n]) - high(y0[i], y0[n])
        if (dx > 0.05 && dy > 0.05)
          printf "  page %d: \"%s\" and \"%s\" overlap by %.2f x %.2f pt\n", page, w[i], t, dx, dy
      }
    }'
}

# Pages whose last line, above the page number, is a label: its text ends
# with "=" (or ":", as a label of the console's reads).
parted_labels() {
  pdftotext -bbox-layout "$1" - | awk '
    function attr(s, key,   r) { r = s; sub(".*" key "=\"", "", r); sub("\".*", "", r); return r + 0 }
    function verdict(   i, lowest, second) {
      lowest = 0; second = 0
      for (i = 1; i <= n; i++) if (!lowest || bottom[i] > bottom[lowest]) lowest = i
      if (text[lowest] == page "") {
        for (i = 1; i <= n; i++) if (i != lowest && (!second || bottom[i] > bottom[second])) second = i
        lowest = second
      }
      if (lowest && text[lowest] ~ /[=:]$/) printf "  page %d ends with \"%s\"\n", page, text[lowest]
    }
    /<page / { if (page) verdict(); page++; n = 0 }
    /<line / { n++; bottom[n] = attr($0, "yMax"); text[n] = "" }
    /<word / {
      t = $0; sub(/.*">/, "", t); sub(/<\/word>.*/, "", t)
      if (t != "") text[n] = text[n] (text[n] == "" ? "" : " ") t
    }
    END { if (page) verdict() }'
}

# The checks of a PDF alone: what they find, and status 1 where they find
# anything.
pdf_faults() {
  local found
  found=$(overlaps "$1"; parted_labels "$1")
  [ -z "$found" ] && return 0
  printf '%s\n' "$found"
  return 1
}

if [ "${1:-}" = --pdf ]; then
  pdf_faults "$2"
  exit
fi

bin=$(cd "$1" && pwd) manual=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2
. "$(dirname "$0")/../support/need.sh"
need pdflatex texlive-latex-base
need pdftotext poppler-utils

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-latex.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The numbers of a handout's matrices and of k, one a line: the rows of
# every matrix of the document's body (between the lines of its \begin and
# its \end) and the value of k.
numbers_of_tex() {
  awk '/^\\begin\{document\}/ { body = 1 }
       body && /\\begin\{(pmatrix|fracmatrix|augmented|fracaugmented)\}/ { inside = 1; next }
       inside && /^\\end\{/ { inside = 0; next }
       inside { print }
       body && /^\\shown\{k = / { sub(/^\\shown\{k = /, ""); print }' "$1" | grep -o '[0-9]\+' || true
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
  if ! pdf_faults "$name.pdf"; then
    echo "$program $*: the faults of its PDF above"; failed=1; return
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
  # The working of each inverse: drawn at every size, given, as wide as
  # it may be, and stopped at a zero pivot in its second column.
  case $program in
    flprcp? | rcppr?)
      check "$program-steps" --steps --seed 7 --count 3
      own_values
      check "$program-steps-given" --steps "${args[@]}"
      own_values wide
      check "$program-steps-wide" --steps "${args[@]}"
      case $program in
        flprcp?) check "$program-steps-pivot" --steps --matrix "m=1 2 3; 2 4 5; 1 1 1" ;;
        rcppr?) check "$program-steps-pivot" --steps --matrix "A=1 2; 2 4" --matrix "B=1 0; 0 1" ;;
      esac
      ;;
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
echo "$documents LaTeX handouts of $# programs compile cleanly, no two words of their PDFs touch, no page parts a label from its matrix, and they hold their entries"
