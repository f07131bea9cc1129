#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for SECONDS, one
# after the other, from its seed corpus in fuzz/corpus/<harness>.
#   tools/fuzz.sh SECONDS [HARNESS...]      (default: every fuzz/*_fuzz.cpp)
#   FUZZ_JOBS=2 tools/fuzz.sh SECONDS       two harnesses at a time
# Inputs found to add coverage are kept in build-fuzz/corpus/<harness> and
# reused by the next run. A crash, leak, hang or sanitizer report makes the
# script exit with status 1 and leaves the input in build-fuzz/findings/<harness>/;
# replay it with: build-fuzz/<harness> build-fuzz/findings/<harness>/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

secs=${1:?usage: tools/fuzz.sh SECONDS [HARNESS...]}
shift
dir=build-fuzz
san="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
generator=()
command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ] && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B "$dir" "${generator[@]}" -DPYRALD_FUZZ=ON -DPYRALD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS=$san" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for src in fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$dir" --parallel "$(nproc)" --target "${harnesses[@]}"

# Decks and reads span several records; layout texts are short. A deck of
# several full economic cases (schedules of 50 years and 50 capital records)
# runs past 8 KB, and libFuzzer's slow growth of input lengths would hardly
# reach it: deck_fuzz tries long inputs from the start.
max_len() {
  case $1 in
    writer_fuzz) echo 2048 ;;
    deck_fuzz) echo 32768 ;;
    *) echo 8192 ;;
  esac
}
len_control() {
  case $1 in
    deck_fuzz) echo 0 ;;
    *) echo 100 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One harness; its summary line goes to build-fuzz/<harness>.result.
run_one() {
  local h=$1 log="$dir/$1.log" result=ok tmp
  mkdir -p "$dir/corpus/$h" "$dir/findings/$h"
  echo "fuzz: $h for ${secs}s (log: $log)"
  tmp=$(mktemp -d)  # the harness's own temporary files
  if ! (cd "$dir" && TMPDIR=$tmp "./$h" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 \
          -max_len="$(max_len "$h")" -len_control="$(len_control "$h")" -print_final_stats=1 -artifact_prefix="findings/$h/" \
          "corpus/$h" "../fuzz/corpus/$h" >"$h.log" 2>&1); then
    result=FINDING
    grep -E 'ERROR|SUMMARY|_fuzz:|runtime error' "$log" | head -20 || true
  fi
  rm -rf "$tmp"
  local execs rate cov
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  printf '%-12s %-8s %10s runs %7s exec/s  %s\n' "$h" "$result" "${execs:-?}" "${rate:-?}" "${cov:-}" \
    >"$dir/$h.result"
  [ "$result" = ok ]
}

# FUZZ_JOBS harnesses at a time (default 1: CI's budget is per harness).
jobs=${FUZZ_JOBS:-1}
status=0
running=0
for h in "${harnesses[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$h" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for h in "${harnesses[@]}"; do echo "fuzz: $(cat "$dir/$h.result")"; done
exit $status
