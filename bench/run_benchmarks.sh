#!/bin/bash
# Runs the benchmarks of a build made with HOSHIZU_BENCH (Release):
#   bench/run_benchmarks.sh BUILD_DIR
# W3: convert alone, per field type, in fields per second; then the empty
# run and the whole-run workloads W1, W2 and W2v against their copy proxies,
# in A B A B rounds (W2_MEGABYTES=1024, ROUNDS=5 and DURABLE=auto by
# default), W4, CSV of CSV_ROWS records (1000000 by default) against cp,
# M, each output's memory at 10,000 and MEMORY_RECORDS records (10000000 by
# default), and C, what the all-or-nothing commit costs (W1 and W2 through
# hoshizu and through bench/hoshizu-in-place, which writes in place). G
# first: the shares of record lengths, field starts and types that the
# layout guess finds over GUESS_FILES generated files (400 by default).
set -euo pipefail
build=${1:?build directory}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== G: the layout guess of /D --guess over generated files (figures, not timings) =="
"$build/bench/guess_accuracy_report" "${GUESS_FILES:-400}"

echo
echo "== W3: convert alone, fields per second (items_per_second) =="
"$build/bench/convert_bench" --benchmark_min_time=0.2 --benchmark_counters_tabular=true

echo
echo "== Empty run, W1 (full sheet), W2 (skip-heavy, ${W2_MEGABYTES:-1024} MB), W4 (CSV, ${CSV_ROWS:-1000000} rows), M (memory, ${MEMORY_RECORDS:-10000000} records) and C (the commit's cost) through $build/hoshizu =="
python3 "$root/bench/workloads.py" "$build/hoshizu" --w2-megabytes "${W2_MEGABYTES:-1024}" \
  --rounds "${ROUNDS:-5}" --durable "${DURABLE:-auto}" --csv-rows "${CSV_ROWS:-1000000}" \
  --memory-records "${MEMORY_RECORDS:-10000000}"
