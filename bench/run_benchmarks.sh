#!/bin/bash
# Runs the benchmarks of a build made with HOSHIZU_BENCH (Release):
#   bench/run_benchmarks.sh BUILD_DIR
# W3: convert alone, per field type, in fields per second; then the whole-run
# workloads W1 and W2 (W2_MEGABYTES=1024 and REPEAT=3 by default).
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== W3: convert alone, fields per second (items_per_second) =="
"$build/bench/convert_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

echo
echo "== W1 (full sheet) and W2 (skip-heavy, ${W2_MEGABYTES:-1024} MB) through $build/hoshizu =="
python3 "$root/bench/workloads.py" "$build/hoshizu" --w2-megabytes "${W2_MEGABYTES:-1024}" --repeat "${REPEAT:-3}"
