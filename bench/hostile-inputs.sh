#!/usr/bin/env bash
# Runs every large-input benchmark of bench/HostileInputBench.cpp in a fresh process, so that each
# peak memory figure counts that case alone, and prints one table of them all.
#   bench/hostile-inputs.sh [build-rel/bench/wb_bench_core] [benchmark name filter]
set -euo pipefail
bin=${1:-build-rel/bench/wb_bench_core}
filter=${2:-BM_Hostile}
[ -x "$bin" ] || { echo "$bin is missing: build it with -DWB_BENCH=ON (see README)" >&2; exit 1; }
mapfile -t cases < <("$bin" --benchmark_list_tests --benchmark_filter="$filter")
for c in "${cases[@]}"; do
  # The case's name as an exact pattern (its separators are regular expression text); the
  # result line names the case and gives every counter as name=value.
  pattern="^$(printf '%s' "$c" | sed 's/[][\.*^$]/\\&/g')\$"
  "$bin" --benchmark_filter="$pattern" --benchmark_counters_tabular=false 2>/dev/null |
    grep -F "$c" || echo "$c: failed"
done
