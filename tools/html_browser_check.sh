#!/usr/bin/env bash
# Opens the --html page of a run in a real browser (headless Chromium): the
# page must load without console errors, hold one section per case of the
# deck, and render to a screenshot that is not blank.
#   tools/html_browser_check.sh PYRALD DECK
# Exit status 77 (a skipped test for ctest) when no Chromium can be found.
set -euo pipefail
pyrald=$(realpath "$1")
deck=$(realpath "$2")

source "$(dirname "$0")/find_browser.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$pyrald" --html page "$deck" report.txt plot.txt >/dev/null 2>run.err || {
  echo "FAIL: the run ended with status $?"; cat run.err; exit 1; }

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars --enable-logging=stderr --v=0)
# Chromium refuses to run as root without this; as any other user the
# sandbox stays on.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
url="file://$work/page/index.html"

"$browser" "${flags[@]}" --user-data-dir="$work/profile-dom" --dump-dom "$url" >dom.html 2>dom.err || true
"$browser" "${flags[@]}" --user-data-dir="$work/profile-shot" --window-size=1280,2400 \
  --screenshot="$work/shot.png" "$url" >/dev/null 2>shot.err || true

status=0
cases=$(grep -a -c "INPUT DECK ECHO" report.txt || true)
sections=$(grep -o '<section class="case"' dom.html | wc -l)
if ! grep -q '<footer id="end">' dom.html; then
  echo "FAIL: the page did not load to its end"; status=1
fi
if [ "$sections" != "$cases" ]; then
  echo "FAIL: $sections case sections for $cases cases"; status=1
fi
if grep -a -h "CONSOLE" dom.err shot.err; then
  echo "FAIL: the page wrote to the browser console"; status=1
fi
if [ ! -s shot.png ]; then
  echo "FAIL: no screenshot"; status=1
else
  python3 - "$work/shot.png" <<'PY' || status=1
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height, colour = 8, b"", 0, 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
channels = {2: 3, 6: 4, 0: 1, 4: 2}[colour]
stride = width * channels + 1
# Filtered bytes: a page that is all white (or all one colour) compresses to
# rows that are nearly all zero after their filter byte.
busy_rows = sum(1 for r in range(height) if any(raw[r * stride + 1:(r + 1) * stride]))
distinct = len(set(raw[r * stride + 1 + c] for r in range(0, height, 7) for c in range(0, width * channels, 5)))
if busy_rows < height // 10 or distinct < 8:
    print(f"FAIL: the screenshot looks blank ({busy_rows} of {height} rows drawn, {distinct} byte values)")
    sys.exit(1)
PY
fi
[ "$status" = 0 ] && echo "ok: $sections case sections, loaded without console errors, screenshot drawn"
exit "$status"
