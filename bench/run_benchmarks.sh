#!/bin/bash
# Runs the benchmarks of a build made with HOSHIZU_BENCH (Release):
#   bench/run_benchmarks.sh BUILD_DIR
# W3: convert alone, per field type, in fields per second.
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== W3: convert alone, fields per second (items_per_second) =="
"$build/bench/convert_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true
