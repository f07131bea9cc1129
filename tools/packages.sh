#!/usr/bin/env bash
# The packages of tools/packages.txt that this machine lacks, and installing
# them. Sourced by tools/test.sh and .ci/run; run alone it prints the line to
# install what is missing:
#   tools/packages.sh [PART...]     (default: every part but fuzz)
# Parts: build, tests, cross-checks, browser, python, fuzz, windows, arm64, or
# all (every part but windows and arm64: each cross-build is a step of its own).

pyrald_packages_file=$(dirname "${BASH_SOURCE[0]}")/packages.txt

# The packages of the parts named (all but fuzz when none is), one a line.
pyrald_packages() {
  local want=" $* "
  [ $# -eq 0 ] && want=" build tests cross-checks browser python "
  local pkg part
  while read -r pkg part _; do
    case $pkg in '' | '#'*) continue ;; esac
    if { [ "$want" = " all " ] && [ "$part" != windows ] && [ "$part" != arm64 ]; } || [[ $want == *" $part "* ]]; then echo "$pkg"; fi
  done <"$pyrald_packages_file"
}

# Those of them not installed. Without dpkg (not a Debian machine) nothing can
# be told, and nothing is listed.
pyrald_missing_packages() {
  command -v dpkg-query >/dev/null || return 0
  local pkg
  for pkg in $(pyrald_packages "$@"); do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

# Installs the missing packages of the parts named when running as root;
# otherwise prints the line that would. Returns 0 unless an install failed.
pyrald_install_missing() {
  local missing
  mapfile -t missing < <(pyrald_missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "packages: missing ${missing[*]}; install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    echo "packages: going on with what is there (parts that need them are skipped or left out)"
    return 0
  fi
  echo "packages: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  mapfile -t missing < <(pyrald_missing_packages "$@")
  if [ ${#missing[@]} -eq 0 ]; then
    echo "packages: nothing missing"
  else
    echo "apt-get install ${missing[*]}"
  fi
fi
