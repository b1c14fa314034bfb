#!/usr/bin/env bash
# The example of the normal form in the manual and the README is true: the
# command they give shows the rows they quote, invAB in lowest terms and
# invB invA with a common factor above 10000 left in, and a zero difference.
# usage: docs.sh BIN_DIR PAGE README
set -euo pipefail
bin=$1 page=$2 readme=$3

command=$(grep -o 'rcpprz \\-\\-seed [0-9]* 2' "$page" | head -1 | sed 's/\\-/-/g')
[ -n "$command" ] || { echo "$page: no example 'rcpprz --seed N 2'"; exit 1; }
grep -qF -- "$command" "$readme" || { echo "$readme does not give the manual's example '$command'"; exit 1; }
# The two rows as the manual quotes them, in bold.
rows=$(sed -n '/^\.SH EXAMPLES/,/^\.SH/s/^\.BR\? "\([-0-9/ \\]*\)".*/\1/p' "$page" | sed 's/\\-/-/g')
[ "$(wc -l <<<"$rows")" = 2 ] || { echo "$page: expected two quoted rows, found '$rows'"; exit 1; }
lowest=$(sed -n 1p <<<"$rows") kept=$(sed -n 2p <<<"$rows")
for row in "$lowest" "$kept"; do
  grep -qF -- "$row" "$readme" || { echo "$readme does not quote the row '$row'"; exit 1; }
done

read -r -a words <<<"${command#rcpprz }"
# The first demonstration, to its stop prompt.
out=$(printf '\n\n\n\nx\n' | "$bin/rcpprz" "${words[@]}")
# The screen that shows both sides: each row after its label, blanks squeezed.
last=$(sed -n '/invAB :/,$p' <<<"$out" | tr -s ' ' | sed 's/^ //; s/ $//' | grep -v '^$')
side() { sed -n "/^$1 :/{n;p;}" <<<"$last"; }
[ "$(side invAB)" = "$lowest" ] || { echo "invAB's first row is '$(side invAB)', not '$lowest'"; exit 1; }
[ "$(side 'invB invA')" = "$kept" ] || { echo "invB invA's first row is '$(side 'invB invA')', not '$kept'"; exit 1; }
difference=$(sed -n '/invAB - (invB invA) :/,/Press/p' <<<"$last" | grep -o '[-0-9]*/[0-9]*' | sort -u)
[ "$difference" = 0/1 ] || { echo "difference: $difference"; exit 1; }

# Both members of each kept entry share a factor above 9973; the same
# entries of invAB share none.
gcd() { local a=${1#-} b=$2; while [ "$b" != 0 ]; do set -- "$b" $((a % b)); a=$1 b=$2; done; echo "$a"; }
read -r -a low <<<"$lowest"
read -r -a big <<<"$kept"
for i in "${!big[@]}"; do
  g=$(gcd "${big[i]%/*}" "${big[i]#*/}")
  [ "$g" -gt 9973 ] || { echo "${big[i]}: common factor $g"; exit 1; }
  [ "$(gcd "${low[i]%/*}" "${low[i]#*/}")" = 1 ] || { echo "${low[i]} is not in lowest terms"; exit 1; }
done
echo "$command: invAB $lowest; invB invA $kept (factor $g left in)"
