#!/usr/bin/env bash
# Runs every fuzz target in a build folder for a bounded time each, starting
# from the seed corpus in fuzz/corpus/, and prints what each one tried.
#   fuzz/run.sh build-fuzz/fuzz [seconds per target, default 5]
# New inputs go to <dir>/work/<target>, faults to <dir>/faults/; the seeds in
# the repository are only read. Ends with status 1 when a target found a fault.
set -uo pipefail

dir=${1:?usage: fuzz/run.sh BUILD_DIR/fuzz [SECONDS]}
seconds=${2:-}
seconds=${seconds:-5}
here=$(cd "$(dirname "$0")" && pwd)

targets=("$dir"/fuzz_*)
if [ ! -x "${targets[0]}" ]; then
  echo "run.sh: no fuzz targets in $dir" >&2
  exit 2
fi

mkdir -p "$dir/faults"
failed=()
summary=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  # The programs share one corpus: their inputs have one format.
  seeds=$here/corpus/$name
  [[ $name == program_* ]] && seeds=$here/corpus/program
  work=$dir/work/$name
  mkdir -p "$work"
  log=$dir/work/$name.log
  corpora=("$work")
  [ -d "$seeds" ] && corpora+=("$seeds")

  "$target" "${corpora[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/faults/$name-" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  units=$(find "$work" -type f | wc -l)
  line=$(printf '%-22s %4ss %10s executions  %-9s corpus %5s' "$name" "$seconds" "${runs:-?}" "${cov:-cov: ?}" "$units")
  if [ $status -ne 0 ]; then
    line+="  FAULT (status $status, see $log)"
    failed+=("$name")
    grep -E -m 5 'FAULT|ERROR|runtime error|SUMMARY' "$log" >&2
  fi
  summary+=("$line")
  echo "$line"
done

echo
echo "fuzzing: ${#summary[@]} targets, $seconds s each; ${#failed[@]} with faults${failed:+: ${failed[*]}}"
[ ${#failed[@]} -eq 0 ]
