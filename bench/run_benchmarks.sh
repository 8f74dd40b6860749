#!/bin/bash
# Runs the benchmarks of a build made with HOSHIZU_BENCH (Release):
#   bench/run_benchmarks.sh BUILD_DIR
# W3: convert alone, per field type, in fields per second; then the whole-run
# workloads W1 and W2 (W2_MEGABYTES=1024 and REPEAT=3 by default) and W4,
# CSV of CSV_ROWS records (1000000 by default) with its memory.
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== W3: convert alone, fields per second (items_per_second) =="
"$build/bench/convert_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

echo
echo "== W1 (full sheet), W2 (skip-heavy, ${W2_MEGABYTES:-1024} MB) and W4 (CSV, ${CSV_ROWS:-1000000} rows) through $build/hoshizu =="
python3 "$root/bench/workloads.py" "$build/hoshizu" --w2-megabytes "${W2_MEGABYTES:-1024}" --repeat "${REPEAT:-3}" \
  --csv-rows "${CSV_ROWS:-1000000}"
