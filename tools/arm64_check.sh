#!/usr/bin/env bash
# The ARM64 build under qemu-user, against the Linux x86-64 build:
#   tools/arm64_check.sh LINUX_BUILD ARM64_BUILD [DECKS]
# LINUX_BUILD holds pyrald, ARM64_BUILD the cross-built pyrald
# (cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake), whose formulas
# run in the software extended type. Runs
# - the decks of tools/platform_crosscheck.py (the example decks, the golden
#   tests' decks and DECKS generated decks of each generator, default 75):
#   every output byte for byte as on x86-64, a run.json by the files it
#   lists, with their sizes and SHA-256 digests (the program's own against
#   libcrypto's), the HTML page without its footer;
# - a sweep, a Monte Carlo run on two threads with a rank correlation (the
#   normal scores: logarithms, square roots, erfc, sines and cosines),
#   --check and --explain: their files, standard output and errors as on
#   x86-64;
# - the time per case of a long deck under qemu and natively (printed).
# Exit status 0 when all passed, 1 when any failed, 77 when qemu-aarch64 is
# missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$(realpath "${1:?usage: arm64_check.sh LINUX_BUILD ARM64_BUILD [DECKS]}")
arm64=$(realpath "${2:?usage: arm64_check.sh LINUX_BUILD ARM64_BUILD [DECKS]}")
decks=${3:-75}
qemu=$(command -v qemu-aarch64) || { echo "arm64 check: skipped, qemu-aarch64 is not installed (qemu-user)"; exit 77; }
sysroot=/usr/aarch64-linux-gnu
runner="$qemu -L $sysroot"
for f in "$linux/pyrald" "$arm64/pyrald"; do
  [ -f "$f" ] || { echo "arm64 check: $f: not built"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pyrald-arm64.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }

# --- every output of every deck, byte for byte ----------------------------------
if python3 "$here/platform_crosscheck.py" --reference "$linux/pyrald" --candidate "$arm64/pyrald" \
  --runner "$runner" --decks "$decks" --keep "$work/differing"; then
  pass "decks: the same bytes as on x86-64"
else
  fail "decks" "outputs differ from the x86-64 run (above)"
fi

deck=$here/../examples/economics_two_cases.dat
cd "$work" || exit 1

# --- studies and deck tools: the same files, output and errors -------------------
mkdir -p studies/linux studies/arm64
same=yes
while read -r name args; do
  eval "set -- $args"
  (cd studies/linux && "$linux/pyrald" "$@" "$deck" >"$name.out" 2>"$name.err"; echo $? >"$name.status")
  (cd studies/arm64 && $runner "$arm64/pyrald" "$@" "$deck" >"$name.out" 2>"$name.err"; echo $? >"$name.status")
  python3 "$here/comparable_outputs.py" studies/linux studies/arm64 >/dev/null || { same="no: $name"; break; }
done <<'RUNS'
sweep --quiet --sweep sens --vary PERM=250:750:9 --vary 'OILPM(1)=-20%:+20%:9'
monte_carlo --quiet --jobs 2 --monte-carlo mc --samples 1000 --seed 7 --dist 'PERM=triangular(200,400,700)' --dist 'OILPM(1)=normal(0,0.1)' --correlate 'PERM,OILPM(1)=0.5'
check --check
explain --explain --csv inputs
RUNS
if [ "$same" = yes ]; then
  pass "a sweep, a Monte Carlo run, --check and --explain: the same files, output and errors"
else
  fail "studies and deck tools" "$same: $(python3 "$here/comparable_outputs.py" studies/linux studies/arm64 |
    head -5 | tr '\n' ' ')"
fi

# --- the time per case under qemu ---------------------------------------------------
mkdir timing && cd timing || exit 1
python3 -c "
import sys; sys.path.insert(0, '$here')
import jobs_crosscheck
open('long.dat', 'w').write(jobs_crosscheck.random_deck(1, 200))
"
cases=$(grep -c '^END$' long.dat)
start=$(date +%s%N)
"$linux/pyrald" long.dat native.txt native.plot >/dev/null 2>&1
middle=$(date +%s%N)
$runner "$arm64/pyrald" long.dat qemu.txt qemu.plot >/dev/null 2>&1
end=$(date +%s%N)
if cmp -s native.txt qemu.txt && cmp -s native.plot qemu.plot; then
  pass "a deck of $cases cases: $(awk -v n="$cases" -v a="$start" -v b="$middle" -v c="$end" \
    'BEGIN { printf "%.2f ms a case under qemu, %.2f ms natively", (c - b) / 1e6 / n, (b - a) / 1e6 / n }')"
else
  fail "a deck of $cases cases" "the report or plot file differs"
fi
cd "$work" || exit 1

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
