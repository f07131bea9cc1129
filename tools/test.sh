#!/usr/bin/env bash
# Builds the program and the tests in BUILD_DIR (default: build) and runs them.
# Further arguments go to the CMake configure step.
#   tools/test.sh [BUILD_DIR [CMAKE_ARGS...]]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DPYRALD_TESTS=ON "$@"
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
