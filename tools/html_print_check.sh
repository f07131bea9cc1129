#!/usr/bin/env bash
# Prints the --html pages of a run, a sweep and a Monte Carlo run to PDF in
# headless Chromium and reads the PDF back page by page (poppler's pdftotext):
# no page may end with a heading, and every page that holds rows of the
# summary table, a yearly cash-flow table or a side-by-side cash-flow table
# holds that table's header row too. The deck is the example decks joined
# and repeated, so that the summary and comparison tables run over pages.
#   tools/html_print_check.sh PYRALD EXAMPLES_DIR
# Exit status 77 (a skipped test for ctest) without Chromium or pdftotext.
set -euo pipefail
pyrald=$(realpath "$1")
examples=$(realpath "$2")

source "$(dirname "$0")/find_browser.sh"
if ! command -v pdftotext >/dev/null 2>&1; then
  echo "SKIPPED: no pdftotext found (install the poppler-utils package to run this test)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for round in 1 2 3 4; do
  cat "$examples/plots.dat" "$examples/economics_acrs_midyear.dat" "$examples/economics_unprofitable.dat" \
    "$examples/economics_two_cases.dat"
done >study.dat
run() {
  "$pyrald" "$@" >/dev/null 2>run.err || { echo "FAIL: pyrald $* ended with status $?"; cat run.err; exit 1; }
}
run --html page --base 3 study.dat report.txt plot.txt
run --sweep sweep --html sweep-page --vary PERM=250:750:5 --vary 'OILPM(1)=-20%:+20%:3' "$examples/plots.dat"
run --monte-carlo mc --html mc-page --samples 200 "$examples/plots.dat"

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --no-pdf-header-footer)
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
status=0
for page in page sweep-page mc-page; do
  "$browser" "${flags[@]}" --user-data-dir="$work/profile-$page" --print-to-pdf="$work/$page.pdf" \
    "file://$work/$page/index.html" >/dev/null 2>"$page.err" || true
  if [ ! -s "$page.pdf" ]; then
    echo "FAIL: $page: no PDF"; cat "$page.err"; status=1; continue
  fi
  pdftotext -layout "$page.pdf" "$page.txt"
  python3 - "$page/index.html" "$page.txt" "$page" <<'PY' || status=1
import html, re, sys
page_html, text, name = open(sys.argv[1], encoding="utf-8").read(), open(sys.argv[2], encoding="utf-8").read(), sys.argv[3]
pages = text.split("\f")
if pages and not pages[-1].strip():
    pages.pop()
headings = [re.sub(r"\s+", " ", html.unescape(re.sub(r"<[^>]*>", "", h))).strip()
            for h in re.findall(r"<h[123][^>]*>(.*?)</h[123]>", page_html, re.S)]
failures = []
for n, p in enumerate(pages, 1):
    lines = [re.sub(r"\s+", " ", l).strip() for l in p.splitlines() if l.strip()]
    if not lines:
        continue
    # A heading wrapped over lines ends the page with its last lines.
    tail = [" ".join(lines[-k:]) for k in (1, 2, 3)]
    for h in headings:
        if h in tail:
            failures.append(f"page {n} ends with the heading '{h}'")
            break
    # Rows of a table and the words of its header row.
    kinds = {
        "summary table": (r"^\s*\d+\s+(\S.*\s)?(yes|no)\s+-?\d\.\d{4}\b", "complete"),
        "yearly cash-flow table": (r"^\s*\d+\s+(19|20)\d\d(\s+-?[\d,]+\.\d+){7,}", "present-value"),
        "side-by-side cash flows": (r"^\s*\d+\s+(19|20)\d\d(\s+[-+]?[\d,]+\.\d+){3,6}\s*$", "base (case"),
    }
    for kind, (row, header) in kinds.items():
        rows = [l for l in p.splitlines() if re.search(row, l)]
        if rows and header not in p:
            failures.append(f"page {n}: {len(rows)} rows of the {kind} without its header row ('{rows[0].strip()[:60]}')")
if len(pages) < 2:
    failures.append(f"only {len(pages)} page(s)")
for f in failures:
    print(f"FAIL: {name}: {f}")
if not failures:
    print(f"ok: {name}: {len(pages)} pages, none ending with a heading, every table page with its header")
sys.exit(1 if failures else 0)
PY
done
exit "$status"
