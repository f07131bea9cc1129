#!/usr/bin/env bash
# The Windows build under Wine, against the Linux x86-64 build:
#   tools/windows_check.sh LINUX_BUILD WINDOWS_BUILD [DECKS]
# LINUX_BUILD holds pyrald, WINDOWS_BUILD pyrald.exe and pyrald_hold_open.exe
# (cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake). Runs
# - the decks of tools/platform_crosscheck.py (the example decks, the golden
#   tests' decks and DECKS generated decks of each generator, default 75),
#   given by drive letter and backslashes, every second one with CRLF line
#   ends, %TEMP% a folder of its own, empty again afterwards: every output
#   byte for byte as on Linux, a run.json by the files it lists, with their
#   sizes and SHA-256 digests (CNG's against libcrypto's), the HTML page
#   without its footer (tools/comparable_outputs.py);
# - a sweep, a Monte Carlo run on two threads, --check and --explain: their
#   files (run.json as above), standard output and errors as on Linux;
# - a report that another program holds open, under --force: refused with a
#   message, the old report kept whole, the new one kept under its temporary
#   name;
# - Ctrl-C (Wine's console control event) during a Monte Carlo run: status
#   130, "stopped by SIGINT", no output left;
# - a %TEMP% that is not there: status 2, "cannot create the scratch file";
# - output folders named with backslashes, made as they are missing.
# Exit status 0 when all passed, 1 when any failed, 77 when Wine is missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Absolute: the checks run in folders of their own.
linux=$(realpath "${1:?usage: windows_check.sh LINUX_BUILD WINDOWS_BUILD [DECKS]}")
windows=$(realpath "${2:?usage: windows_check.sh LINUX_BUILD WINDOWS_BUILD [DECKS]}")
decks=${3:-75}
wine=$(command -v wine64 || command -v wine) || { echo "windows check: skipped, Wine is not installed (wine, wine64)"; exit 77; }
for f in "$linux/pyrald" "$windows/pyrald.exe" "$windows/pyrald_hold_open.exe"; do
  [ -f "$f" ] || { echo "windows check: $f: not built"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pyrald-windows.XXXXXX")
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  exec 3>&- 2>/dev/null
  WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A Wine prefix of this run's own, so that nothing outside its folder changes.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
winname() { echo "Z:$(realpath -m "$1" | tr / '\\')"; }
passed=0 failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }

"$wine" "$windows/pyrald.exe" --version >/dev/null 2>&1 || true  # makes the prefix
# Wine takes %TEMP% from the prefix's registry, not from the environment.
mkdir "$work/temp"
for name in TEMP TMP; do
  "$wine" reg add 'HKCU\Environment' /v "$name" /d "$(winname "$work/temp")" /f >/dev/null 2>&1
done

# --- every output of every deck, byte for byte ----------------------------------
if python3 "$here/platform_crosscheck.py" --reference "$linux/pyrald" --candidate "$windows/pyrald.exe" \
  --runner "$wine" --windows-paths --decks "$decks" --keep "$work/differing"; then
  pass "decks: the same bytes as on Linux"
else
  fail "decks" "outputs differ from the Linux run (above)"
fi
if [ -z "$(ls -A "$work/temp")" ]; then
  pass "%TEMP% empty again after the runs"
else
  fail "%TEMP%" "left behind: $(ls -A "$work/temp" | head -5 | tr '\n' ' ')"
fi

deck=$here/../examples/economics_two_cases.dat
cd "$work" || exit 1

# --- studies and deck tools: the same files, output and errors -------------------
mkdir -p studies/linux studies/windows
same=yes
while read -r name args; do
  eval "set -- $args"
  (cd studies/linux && "$linux/pyrald" "$@" "$deck" >"$name.out" 2>"$name.err"; echo $? >"$name.status")
  (cd studies/windows && "$wine" "$windows/pyrald.exe" "$@" "$(winname "$deck")" >"$name.out" 2>"$name.err"
    echo $? >"$name.status")
  # Messages name the deck as it was given.
  sed -i "s|$(winname "$deck" | sed 's/\\/\\\\/g')|$deck|g" "studies/windows/$name.out" "studies/windows/$name.err"
  python3 "$here/comparable_outputs.py" studies/linux studies/windows >/dev/null || { same="no: $name"; break; }
done <<'RUNS'
sweep --quiet --sweep sens --vary PERM=250:750:9 --vary 'OILPM(1)=-20%:+20%:9'
monte_carlo --quiet --jobs 2 --monte-carlo mc --samples 20000 --seed 7 --dist 'PERM=triangular(200,400,700)'
check --check
explain --explain --csv inputs
RUNS
if [ "$same" = yes ]; then
  pass "a sweep, a Monte Carlo run, --check and --explain: the same files, output and errors"
else
  fail "studies and deck tools" "$same: $(python3 "$here/comparable_outputs.py" studies/linux studies/windows |
    head -5 | tr '\n' ' ')"
fi

# --- a report held open by another program is never lost -----------------------
mkdir held && cd held || exit 1
printf 'the old report\n' >report.txt
mkfifo hold
"$wine" "$windows/pyrald_hold_open.exe" report.txt <hold >holding.txt 2>&1 &
holder=$!
exec 3>hold
for _ in $(seq 100); do grep -q holding holding.txt 2>/dev/null && break; sleep 0.1; done
"$wine" "$windows/pyrald.exe" --force "$(winname "$deck")" report.txt plot.txt >out.txt 2>err.txt
status=$?
exec 3>&-
wait "$holder"
holder=
kept=$(ls -A | grep '^\.report\.txt\.pyrald-' | head -1)
if [ "$status" = 2 ] && grep -q 'cannot replace the old file' err.txt && grep -q 'open in another program' err.txt &&
  [ "$(cat report.txt)" = "the old report" ] && [ -n "$kept" ] && "$linux/pyrald" "$deck" linux.txt linux-plot.txt \
  >/dev/null 2>&1 && cmp -s "$kept" linux.txt; then
  pass "a report held open: refused, the old one kept, the new one kept as $kept"
else
  fail "a report held open" "status $status, $(tr '\n' ' ' <err.txt), report: $(head -c 40 report.txt)"
fi
cd "$work" || exit 1

# --- Ctrl-C stops the run as SIGINT does on Linux --------------------------------
mkdir stop && cd stop || exit 1
"$wine" "$windows/pyrald.exe" --quiet --monte-carlo mc --samples 50000000 --seed 7 \
  --dist 'PERM=triangular(200,400,700)' "$(winname "$deck")" >out.txt 2>err.txt &
runner=$!
pid=
for _ in $(seq 100); do
  pid=$(ps -eo pid=,args= | awk '$2 ~ /pyrald\.exe$/ && $3 == "--quiet" && /mc --samples 50000000/ {print $1; exit}')
  [ -n "$pid" ] && break
  sleep 0.1
done
sleep 1
[ -n "$pid" ] && kill -INT "$pid"
wait "$runner"
status=$?
if [ "$status" = 130 ] && grep -q 'stopped by SIGINT' err.txt && [ ! -e mc ]; then
  pass "Ctrl-C: status 130, $(tr -d '\n' <err.txt)"
else
  fail "Ctrl-C" "status $status, $(tr '\n' ' ' <err.txt), pid ${pid:-not found}"
fi
cd "$work" || exit 1

# --- the scratch folder: %TEMP% ---------------------------------------------------
mkdir scratch && cd scratch || exit 1
# (cmd's own set: Wine puts the registry's %TEMP% over the one of the environment)
"$wine" cmd /c "set TEMP=Z:\no\such\folder&& set TMP=Z:\no\such\folder&& $(winname "$windows/pyrald.exe") \
$(winname "$deck") report.txt plot.txt" >out.txt 2>err.txt
status=$?
if [ "$status" = 2 ] && grep -q 'cannot create the scratch file' err.txt; then
  pass "a missing %TEMP%: $(tr '\n' ' ' <err.txt)"
else
  fail "a missing %TEMP%" "status $status, $(tr '\n' ' ' <err.txt)"
fi
cd "$work" || exit 1

# --- output folders named with backslashes ---------------------------------------
mkdir -p folders/out folders/linux && cd folders || exit 1
"$wine" "$windows/pyrald.exe" --csv 'out\csv\tables' --svg "$(winname "$work/folders/out/svg")" \
  "$(winname "$deck")" 'out\report.txt' plot.txt >out.txt 2>err.txt
status=$?
"$linux/pyrald" --csv linux/csv/tables --svg linux/svg "$deck" linux/report.txt linux-plot.txt >/dev/null 2>&1
if [ "$status" = 0 ] && python3 "$here/comparable_outputs.py" linux/csv out/csv >/dev/null &&
  python3 "$here/comparable_outputs.py" linux/svg out/svg >/dev/null &&
  cmp -s linux/report.txt out/report.txt; then
  pass "folders named with backslashes and a drive letter, made as missing"
else
  fail "folders named with backslashes" "status $status, $(tr '\n' ' ' <err.txt)"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
