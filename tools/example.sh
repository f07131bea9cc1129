#!/usr/bin/env bash
# The first run on a fresh machine, in one command: installs what the build
# needs when it is missing (as root; as another user it prints the apt-get
# line and stops), builds the program in build/ and runs the bundled example
# deck into report.txt (replacing the report of an earlier example run).
#   tools/example.sh [-j N]        (or PYRALD_JOBS=N; default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PYRALD_JOBS:-}
case ${1:-} in
  -j | --jobs) jobs=${2:?"-j needs a number"} ;;
  -j*) jobs=${1#-j} ;;
  --jobs=*) jobs=${1#--jobs=} ;;
esac
jobs=${jobs:-$(nproc)}

source tools/packages.sh
mapfile -t missing < <(pyrald_missing_packages build)
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" != 0 ]; then
  echo "tools/example.sh: the build needs ${missing[*]}; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 2
fi
pyrald_install_missing build

# The configure step's summary of what it builds, and nothing else of it.
cmake -S . -B build | sed -n '/^-- PYRALD /,/^$/p'
cmake --build build --parallel "$jobs" --target pyrald >/dev/null
echo "$ build/pyrald --force examples/reservoir.dat report.txt"
build/pyrald --force examples/reservoir.dat report.txt
