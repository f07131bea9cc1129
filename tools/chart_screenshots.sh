#!/usr/bin/env bash
# Renders every chart kind of every example deck in headless Chromium, one
# PNG per SVG, for a person to look at: the --svg pages (plot pages, cash
# flow, NPV profile, pattern performance), the sweep's spider and tornado
# charts and the Monte Carlo S-curve and histogram.
#   tools/chart_screenshots.sh PYRALD OUT_DIR
# OUT_DIR/<deck>/... holds the SVG files and OUT_DIR/png/<deck>-<file>.png
# their screenshots. Exit status 77 when no Chromium can be found.
set -euo pipefail
pyrald=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")/.." && pwd)

source "$(dirname "$0")/find_browser.sh"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars)
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)

mkdir -p "$out/png"
for deck in "$here"/examples/*.dat; do
  name=$(basename "$deck" .dat)
  dir="$out/$name"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && "$pyrald" --quiet --svg svg "$deck" report.txt plot.txt >/dev/null 2>&1 || true)
  (cd "$dir" && "$pyrald" --quiet --sweep sweep --vary PERM=-20%:+20%:5 --vary 'OILPM(1)=-20%:+20%:5' \
     --vary DISCNT=0.05:0.15:5 --vary PORO=-20%:+20%:5 --vary ROYRAT=0.1:0.2:5 --vary SECDCL=-50%:+50%:5 \
     "$deck" >/dev/null 2>&1 || true)
  (cd "$dir" && "$pyrald" --quiet --monte-carlo mc --samples 500 "$deck" >/dev/null 2>&1 || true)
  for svg in "$dir"/svg/*.svg "$dir"/sweep/*.svg "$dir"/mc/*.svg; do
    [ -e "$svg" ] || continue
    # The document's own size, from its root element's viewBox.
    read -r _ _ w h < <(grep -o -m1 'viewBox="[^"]*"' "$svg" | head -1 | sed 's/viewBox="//; s/"//')
    w=${w%.*}; h=${h%.*}
    png="$out/png/$name-$(basename "$(dirname "$svg")")-$(basename "$svg" .svg).png"
    "$browser" "${flags[@]}" --user-data-dir="$out/profile" --window-size="${w:-1200},${h:-900}" \
      --screenshot="$png" "file://$svg" >/dev/null 2>&1 || echo "no screenshot of $svg"
  done
done
ls "$out/png" | wc -l
