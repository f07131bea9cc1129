# Sourced by the checks that run headless Chromium: sets browser to the first
# Chromium found, or says the check is skipped and exits 77 (a skipped test
# for ctest) when there is none.
browser=""
for b in chromium chromium-browser google-chrome; do
  if command -v "$b" >/dev/null 2>&1; then browser=$(command -v "$b"); break; fi
done
if [ -z "$browser" ]; then
  echo "SKIPPED: no chromium found (install the chromium package to run this check)"
  exit 77
fi
