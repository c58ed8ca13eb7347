#!/usr/bin/env bash
# Runs the fuzz targets for many executions each (10^7 by default), several targets at a time, and prints
# per target its executions, libFuzzer's coverage figures (cov: edges, ft: features), the corpus it grew
# and whether it crashed. Logs, grown corpora and crashing inputs stay under build/fuzz/fuzz-long/.
# Usage: scripts/fuzz-long.sh [-r RUNS] [-t SECONDS] [-j PARALLEL] [target...]   (every target by default)
#   -t stops a target after that long even before its runs are done (libFuzzer's -max_total_time).
#   e.g. scripts/fuzz-long.sh -r 1000000 -j 6 progress_record server_form
# A crash leaves build/fuzz/fuzz-long/<target>/crash-*: reproduce with build/fuzz/bin/zarn_fuzz_<target> FILE,
# fix the reader, and add the file as a regression fixture of the reader's ordinary tests.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=10000000
parallel=4
seconds=0
while getopts "r:t:j:" opt; do
  case $opt in
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
cd "$top"
"$top/scripts/setup.sh" fuzz >/dev/null
build=build/fuzz
if [ $# -gt 0 ]; then targets=("$@"); else
  mapfile -t targets < <(ls "$build/fuzz-options")
fi
out=$build/fuzz-long
mkdir -p "$out"

run_one() {
  local name=$1 dir=$out/$1
  mkdir -p "$dir/corpus"
  # -max_len as in the target's ctest test; the grown corpus of earlier long runs is kept and reused.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/zarn_fuzz_$name" -runs="$runs" -max_total_time="$seconds" -seed=1 $(cat "$build/fuzz-options/$name") -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1 || true
}
export -f run_one
export build out runs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

printf '%-18s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
status=0
for name in "${targets[@]}"; do
  log=$out/$name/log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  corpus=$(ls "$out/$name/corpus" | wc -l)
  crashes=$(ls "$out/$name" | grep -cE '^(crash|leak|timeout|oom)-' || true)
  result=ok
  if [ "$crashes" -gt 0 ] || ! grep -q '^Done ' "$log"; then result="FAILED: see $log"; status=1; fi
  printf '%-18s %12s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$result"
done
exit $status
