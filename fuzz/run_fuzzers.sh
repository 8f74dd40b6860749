#!/bin/bash
# Runs every fuzz target of a fuzzing build for a while, side by side:
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# Seeds come from fuzz/corpus/<target>/ and are never written; what a run
# adds goes to BUILD_DIR/corpus/<target>/, and an input that crashes, hangs,
# leaks or breaks a property to BUILD_DIR/findings/. Exits non-zero when any
# target found something.
set -uo pipefail
build=${1:?build directory}
seconds=${2:-30}
shift 2 || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

# Options of one target beyond the common ones.
target_options() {
  case $1 in
    parameter_reader) echo "-max_len=20000" ;;  # lines beyond the 8192 bytes a line may have
    *) echo "" ;;
  esac
}

mkdir -p "$build/findings"
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  # shellcheck disable=SC2046
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$target-" -print_final_stats=1 $(target_options "$target") \
    "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1 &
  pids[$target]=$!
done

passed=0
failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$target.log" | grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} inputs in ${seconds}s, nothing found"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FOUND A FAULT, see $build/findings/$target.log"
    grep -E 'ERROR|property broken|Test unit written' "$build/findings/$target.log" | head -5
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
