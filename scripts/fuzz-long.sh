#!/usr/bin/env bash
# Runs the fuzz targets for many executions each (10^7 by default) within a number of cores, and prints per
# target its executions, libFuzzer's coverage figures (cov: edges, ft: features, both measured by replaying
# the grown corpus in one process, so every target is counted alike), the corpus it grew, the wall time and
# whether it crashed. Logs, grown corpora and crashing inputs stay under build/fuzz/fuzz-long/.
# Usage: scripts/fuzz-long.sh [-r RUNS] [-t SECONDS] [-j CORES] [target...]   (every target by default)
#   -j the cores used in all (default 6). A target whose executions are slow (WORKERS in fuzz/CMakeLists.txt)
#      runs in libFuzzer's fork mode on that many cores, its executions counted over every worker.
#   -t stops a target after that long even before its runs are done (libFuzzer's -max_total_time).
#   e.g. scripts/fuzz-long.sh -r 1000000 -j 6 progress_record server_form
# A crash leaves build/fuzz/fuzz-long/<target>/crash-*: reproduce with build/fuzz/bin/zarn_fuzz_<target> FILE,
# fix the reader, and add the file as a regression fixture of the reader's ordinary tests.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=10000000
cores=6
seconds=0
while getopts "r:t:j:" opt; do
  case $opt in
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) cores=$OPTARG ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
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
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

options() { sed -n 1p "$build/fuzz-options/$1"; }
workers() { # the target's fork workers, never more than the cores given
  local w
  w=$(sed -n 's/^workers=//p' "$build/fuzz-options/$1")
  w=${w:-1}
  [ "$w" -gt "$cores" ] && w=$cores
  echo "$w"
}

run_one() {
  local name=$1 dir=$out/$1 w
  w=$(workers "$name")
  rm -rf "$dir/log" "$dir/fork" && mkdir -p "$dir/corpus"
  local fork=()
  # Fork mode's own workers log to files of their own in the current folder: keep them with the target.
  [ "$w" -gt 1 ] && fork=(-fork="$w")
  local start=$SECONDS
  # -max_len as in the target's ctest test; the grown corpus of earlier long runs is kept and reused.
  (mkdir -p "$dir/fork" && cd "$dir/fork" && exec nice -n 10 "$top/$build/bin/zarn_fuzz_$name" "${fork[@]}" \
    -runs="$runs" -max_total_time="$seconds" -seed=1 $(options "$name") -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$top/$dir/" "$top/$dir/corpus" "$top/fuzz/corpus/$name") >"$dir/log" 2>&1 || true
  echo $((SECONDS - start)) >"$dir/wall"
  # The coverage of what the run kept, measured the same way for every target.
  nice -n 10 "$build/bin/zarn_fuzz_$name" -runs=0 $(options "$name") "$dir/corpus" "fuzz/corpus/$name" \
    >"$dir/replay" 2>&1 || true
}

# Slowest first; whenever cores are free, the first waiting target that fits in them starts.
mapfile -t waiting < <(for name in "${targets[@]}"; do echo "$(workers "$name") $name"; done | sort -rn | cut -d' ' -f2)
running=()
used=0
while [ ${#waiting[@]} -gt 0 ]; do
  started=
  for i in "${!waiting[@]}"; do
    name=${waiting[$i]}
    w=$(workers "$name")
    if [ $((used + w)) -le "$cores" ]; then
      run_one "$name" &
      running+=("$!:$w")
      used=$((used + w))
      unset "waiting[$i]"
      waiting=("${waiting[@]}")
      started=1
      break
    fi
  done
  [ -n "$started" ] && continue
  wait -n || true
  still=()
  for entry in "${running[@]}"; do
    if kill -0 "${entry%%:*}" 2>/dev/null; then still+=("$entry"); else used=$((used - ${entry##*:})); fi
  done
  running=("${still[@]}")
done
wait

printf '%-18s %12s %8s %8s %8s %8s  %s\n' target executions cov ft corpus wall result
status=0
for name in "${targets[@]}"; do
  dir=$out/$name log=$out/$name/log
  # One process prints its total; fork mode sums its workers' executions as it goes.
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ "$(workers "$name")" -gt 1 ]; then
    execs=$(grep -oE '#[0-9]+: cov|fuzzed for [0-9]+ iterations' "$log" | grep -oE '[0-9]+' | sort -n | tail -1 || true)
  fi
  inited=$(grep -E 'INITED|DONE' "$dir/replay" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$inited" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$inited" | grep -o '[0-9]*' || true)
  corpus=$(ls "$dir/corpus" | wc -l)
  crashes=$(ls "$dir" | grep -cE '^(crash|leak|timeout|oom|slow-unit)-' || true)
  result=ok
  if [ "$crashes" -gt 0 ] || ! grep -qE '^Done |^INFO: exiting: 0 ' "$log"; then result="FAILED: see $log"; status=1; fi
  printf '%-18s %12s %8s %8s %8s %7ss  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" \
    "$(cat "$dir/wall" 2>/dev/null || echo '?')" "$result"
done
exit $status
