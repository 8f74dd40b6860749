#!/bin/bash
# Runs the benchmarks of a build made with HOSHIZU_BENCH (Release):
#   bench/run_benchmarks.sh BUILD_DIR
# W3: convert alone, per field type, in fields per second; then the empty
# run and the whole-run workloads W1, W2 and W2v against their copy proxies,
# in A B A B rounds (W2_MEGABYTES=1024, ROUNDS=5 and DURABLE=auto by
# default), and W4, CSV of CSV_ROWS records (1000000 by default) with its
# memory.
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== W3: convert alone, fields per second (items_per_second) =="
"$build/bench/convert_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

echo
echo "== Empty run, W1 (full sheet), W2 (skip-heavy, ${W2_MEGABYTES:-1024} MB) and W4 (CSV, ${CSV_ROWS:-1000000} rows) through $build/hoshizu =="
python3 "$root/bench/workloads.py" "$build/hoshizu" --w2-megabytes "${W2_MEGABYTES:-1024}" \
  --rounds "${ROUNDS:-5}" --durable "${DURABLE:-auto}" --csv-rows "${CSV_ROWS:-1000000}"
