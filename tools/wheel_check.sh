#!/usr/bin/env bash
# The Python module as pip users get it:
#   tools/wheel_check.sh PYRALD_BINARY [PYTHON]
# builds the wheel from a copy of this tree (python3 -m build --wheel
# --no-isolation, as the README says), installs it into a fresh virtual
# environment (with the system's site packages, for Debian's numpy, pandas and
# Dask; nothing is fetched), then, from outside the tree, imports it, runs an
# example deck through it and compares its report with the one PYRALD_BINARY
# writes, and runs the module's tests (python/tests) against the installed
# package. PYTHON defaults to /usr/bin/python3 (the one Debian's packages are
# for). Exit status 0 when all passed, 1 when any failed, 77 when
# python3-build or venv is missing.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:?usage: wheel_check.sh PYRALD_BINARY [PYTHON]}")  # the checks run elsewhere
python=${2:-/usr/bin/python3}
[ -x "$python" ] || python=$(command -v python3)
"$python" -c 'import build, venv' 2>/dev/null ||
  { echo "wheel check: skipped, $python has no build or venv module (python3-build, python3-venv)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pyrald-wheel.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }

# A copy of the tracked files, so that the build leaves nothing in the tree.
mkdir "$work/src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$work/src"
else
  cp -r "$root/." "$work/src"
fi

start=$SECONDS
if (cd "$work/src" && "$python" -m build --wheel --no-isolation --outdir "$work/dist" . >"$work/build.log" 2>&1); then
  wheel=$(ls "$work"/dist/pyrald-*.whl)
  pass "wheel built in $((SECONDS - start)) s: $(basename "$wheel")"
else
  tail -30 "$work/build.log"
  fail "the wheel build (above)"
  echo "$passed passed, $failed failed"
  exit 1
fi

"$python" -m venv --system-site-packages "$work/venv" &&
  "$work/venv/bin/pip" install --no-index --quiet "$wheel" && pass "installed into a fresh virtual environment" ||
  fail "pip install $wheel"

cd "$work" || exit 1
if "$work/venv/bin/python" - "$root" "$binary" <<'EOF'; then
import os, subprocess, sys, tempfile
root, binary = sys.argv[1], sys.argv[2]
import pyrald
assert pyrald.__file__.startswith(sys.prefix), pyrald.__file__  # the installed package, not the tree
deck = os.path.join(root, "examples", "plots.dat")
run = pyrald.run(deck)
with tempfile.TemporaryDirectory() as d:
    subprocess.run([binary, deck, os.path.join(d, "r"), os.path.join(d, "p")], check=True, capture_output=True)
    with open(os.path.join(d, "r"), "rb") as f:
        assert run.report_bytes == f.read(), "the report differs from the program's"
print("pyrald", pyrald.__version__, "from", os.path.dirname(pyrald.__file__), "status", run.status,
      "cases", [c.number for c in run.cases])
EOF
  pass "import pyrald runs a deck, its report the program's byte for byte"
else
  fail "the example run"
fi

if PYRALD_BINARY=$binary PYRALD_SOURCE_DIR=$root PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"; then
  pass "the module's tests against the installed wheel"
else
  fail "the module's tests against the installed wheel"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
