#!/usr/bin/env bash
# Runs one fuzz target of the "fuzz" preset for a fixed time.
#
#   fuzz/run.sh TARGET SECONDS [WORK]
#
# TARGET is xml_reader, model_analysis, script, quantifier or exact. The fuzzer
# grows the working corpus WORK, by default build/fuzz/corpus/TARGET (kept
# from run to run), and also reads, without writing to them, the seeds fuzz/corpus/TARGET and
# the regression inputs fuzz/regressions/TARGET. An input that fails is
# saved under build/fuzz/artifacts/; the whole output goes to
# build/fuzz/logs/TARGET.log. Prints one summary line (seconds, executions,
# coverage as libFuzzer counts it) and exits with libFuzzer's status: 0 when
# nothing failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
target=${1:?target}
seconds=${2:?seconds}

# Longest input: room for the largest seeds; a model or script of 8 KB
# already holds hundreds of gates or commands. The quantifier's lines are up
# to 999 bytes: 2 KB holds one of them and more.
case "$target" in
  xml_reader | model_analysis | script) max_len=8192 ;;
  quantifier) max_len=2048 ;;
  # The exact target reads at most a few dozen bytes of a model.
  exact) max_len=256 ;;
  *) echo "fuzz/run.sh: unknown target $target" >&2; exit 2 ;;
esac

build=$root/build/fuzz
binary=$build/bin/fuzz_$target
work=${3:-$build/corpus/$target}
artifacts=$build/artifacts
log=$build/logs/$target.log
mkdir -p "$work" "$artifacts" "$build/logs"
# Targets whose inputs are not text have no dictionary.
dict=$root/fuzz/dictionaries/$target.dict
[ -f "$dict" ] || dict=

# Every path is absolute: the targets run in a scratch folder of their own.
# The standard streams of the engine are closed (-close_fd_mask=3); the
# fuzzer and the sanitizers still report on a copy of the standard error.
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
"$binary" "$work" "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target" \
  ${dict:+-dict="$dict"} \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=25 -rss_limit_mb=2048 \
  -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
  > "$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
if [ "$status" -eq 0 ]; then result=clean; else result="FAILED (status $status, see $log)"; fi
printf '%-15s %6ss  %9s executions  %s  rss %s MB  %s\n' \
  "$target" "$seconds" "${executions:-?}" "${coverage:-?}" "${rss:-?}" "$result"
if [ "$status" -ne 0 ]; then
  grep -E 'ERROR|SUMMARY|runtime error|fuzz target|Test unit written' "$log" | head -20 >&2 || true
fi
exit "$status"
