#!/usr/bin/env bash
# Builds the program and the tests in BUILD_DIR (default: build) and runs them.
# Further arguments go to the CMake configure step.
#   tools/test.sh [-j N] [BUILD_DIR [CMAKE_ARGS...]]
# -j N (or PYRALD_JOBS=N) sets the build and test jobs (default: every core).
# The packages the tests use (tools/packages.txt, all but the fuzzers') are
# installed first when missing and the script runs as root; as another user
# it prints the apt-get line to run and goes on with what is there
# (PYRALD_NO_INSTALL=1 skips the install as root too).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PYRALD_JOBS:-}
case ${1:-} in
  -j | --jobs) jobs=${2:?"-j needs a number"}; shift 2 ;;
  -j*) jobs=${1#-j}; shift ;;
  --jobs=*) jobs=${1#--jobs=}; shift ;;
esac
jobs=${jobs:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "tools/test.sh: the job count must be a whole number of at least 1, not '$jobs'" >&2
  exit 2
fi
dir=${1:-build}
shift || true

source tools/packages.sh
if [ "${PYRALD_NO_INSTALL:-}" = 1 ]; then
  mapfile -t missing < <(pyrald_missing_packages)
  [ ${#missing[@]} -eq 0 ] || echo "packages: missing ${missing[*]} (not installed: PYRALD_NO_INSTALL=1)"
else
  pyrald_install_missing || echo "packages: the install failed; going on with what is there"
fi

cmake -S . -B "$dir" -DPYRALD_TESTS=ON "$@"
cmake --build "$dir" --parallel "$jobs"
ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
