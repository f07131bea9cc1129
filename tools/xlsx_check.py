#!/usr/bin/env python3
"""Reads the --xlsx workbook back with openpyxl, a reader written apart from
the writer, and holds it against the CSV files of the same run.

    tools/xlsx_check.py --build DIR DECK...

For each deck: every cell of the Summary sheet equals summary.csv, of the
Inputs sheet inputs.csv (--explain --csv), of each "Case N cash flow" sheet
cashflow.csv's rows of case N, numbers compared at the CSV text's own
precision; header rows are frozen; each cash flow sheet holds its two charts.
Then on the first deck: a workbook that exists is refused without --force
and left as it was, replaced with it, and kept as it was after a run that
fails. With a sweep and a Monte Carlo run, their sheets and charts. If
soffice is on the PATH, LibreOffice converts the workbook headless.

Everything is written inside one temporary directory. Exit status 0 when all
holds, 1 otherwise, 77 (skipped) without openpyxl or when the build has no
workbook writer.
"""

import argparse
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import openpyxl
except ImportError:
    print("skipped: openpyxl not found (python3-openpyxl)")
    sys.exit(77)

FAILURES = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)
    return cond


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, env=env)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def tolerance(text):
    """Half a unit in the last place the CSV text gives."""
    mantissa, _, exponent = text.lower().partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 0.5 * 10.0 ** (-decimals + (int(exponent) if exponent else 0))


def unguarded(text):
    """The CSV text of a cell without the apostrophe that keeps a spreadsheet from taking it for a formula."""
    if len(text) > 1 and text[0] == "'" and text[1] in "=+-@\t\r":
        return text[1:]
    return text


def same_cell(cell, text):
    if cell is None:
        return text == ""
    if isinstance(cell, bool):
        return False
    if isinstance(cell, (int, float)):
        try:
            v = float(text)
        except ValueError:
            return False
        return math.isfinite(v) and abs(cell - v) <= tolerance(text) * (1 + 1e-9)
    return str(cell) == unguarded(text)


def compare_sheet(ws, rows, where):
    """rows: the CSV's rows, its header first."""
    got = [list(r) for r in ws.iter_rows(values_only=True)]
    if not check(len(got) == len(rows), f"{where}: {len(got)} rows, the CSV has {len(rows)}"):
        return
    for i, (g, want) in enumerate(zip(got, rows)):
        g = list(g) + [None] * (len(want) - len(g))
        if not check(len(g) == len(want), f"{where} row {i + 1}: {len(g)} cells, the CSV has {len(want)}"):
            continue
        for j, (c, t) in enumerate(zip(g, want)):
            check(same_cell(c, t), f"{where} row {i + 1} column {want and rows[0][j]}: {c!r} against CSV {t!r}")
    check(ws.freeze_panes == "A2", f"{where}: header row not frozen ({ws.freeze_panes})")


def check_deck(pyrald, deck, tmp):
    name = os.path.splitext(os.path.basename(deck))[0]
    d = os.path.join(tmp, name)
    os.makedirs(d)
    r = run([pyrald, "--csv", "csv", "--xlsx", "w.xlsx", deck, "report.txt", "plot.txt"], d)
    if not check(r.returncode in (0, 1), f"{name}: run status {r.returncode}: {r.stderr}"):
        return
    # The workbook changes no byte of the report, the plot file or the console text, and the
    # same cells come from the cases run on three threads.
    plain = run([pyrald, deck, "plain-report.txt", "plain-plot.txt"], d)
    for a, b in (("report.txt", "plain-report.txt"), ("plot.txt", "plain-plot.txt")):
        if os.path.exists(os.path.join(d, a)) or os.path.exists(os.path.join(d, b)):
            with open(os.path.join(d, a), "rb") as x, open(os.path.join(d, b), "rb") as y:
                check(x.read() == y.read(), f"{name}: {a} differs from a run without --xlsx")
    check(plain.stdout == r.stdout and plain.stderr == r.stderr, f"{name}: console text differs with --xlsx")
    jobs = run([pyrald, "--jobs", "3", "--xlsx", "jobs.xlsx", deck, "jobs-report.txt", "jobs-plot.txt"], d)
    if check(jobs.returncode == r.returncode, f"{name}: --jobs 3: status {jobs.returncode}"):
        def cells(path):
            wb = openpyxl.load_workbook(path)
            return {ws.title: list(ws.iter_rows(values_only=True)) for ws in wb.worksheets}
        check(cells(os.path.join(d, "jobs.xlsx")) == cells(os.path.join(d, "w.xlsx")),
              f"{name}: --jobs 3 gives other cells")
    e = run([pyrald, "--explain", "--csv", "explain", deck], d)
    check(e.returncode in (0, 1, 2), f"{name}: --explain status {e.returncode}")
    wb = openpyxl.load_workbook(os.path.join(d, "w.xlsx"))
    summary = read_csv(os.path.join(d, "csv", "summary.csv"))
    compare_sheet(wb["Summary"], summary, f"{name} Summary")
    compare_sheet(wb["Inputs"], read_csv(os.path.join(d, "explain", "inputs.csv")), f"{name} Inputs")
    cashflow = read_csv(os.path.join(d, "csv", "cashflow.csv"))
    cases = sorted({row[0] for row in cashflow[1:]}, key=int)
    want_sheets = ["Summary", "Inputs"] + [f"Case {c} cash flow" for c in cases]
    check(wb.sheetnames == want_sheets, f"{name}: sheets {wb.sheetnames}, expected {want_sheets}")
    for c in cases:
        sheet = f"Case {c} cash flow"
        if sheet not in wb.sheetnames:
            continue
        ws = wb[sheet]
        compare_sheet(ws, [cashflow[0]] + [row for row in cashflow[1:] if row[0] == c], f"{name} {sheet}")
        check(len(ws._charts) == 2, f"{name} {sheet}: {len(ws._charts)} charts, expected 2")
        year = cashflow[0].index("calendar_year")
        check(ws.cell(row=2, column=year + 1).number_format == "0", f"{name} {sheet}: calendar year shown with separators")
    return os.path.join(d, "w.xlsx")


def check_outputs_rules(pyrald, deck, tmp):
    d = os.path.join(tmp, "rules")
    os.makedirs(d)
    target = os.path.join(d, "w.xlsx")
    old = b"an old workbook\n"
    with open(target, "wb") as f:
        f.write(old)

    def unchanged(what):
        with open(target, "rb") as f:
            check(f.read() == old, f"{what}: the old workbook was changed")
        left = sorted(n for n in os.listdir(d) if n.startswith(".w.xlsx"))
        check(not left, f"{what}: temporary files left: {left}")

    r = run([pyrald, "--xlsx", "w.xlsx", deck, "r1.txt"], d)
    check(r.returncode == 2 and "w.xlsx" in r.stderr and "file exists" in r.stderr,
          f"without --force: status {r.returncode}, {r.stderr!r}")
    check(not os.path.exists(os.path.join(d, "r1.txt")), "a refused run left its report")
    unchanged("refused without --force")
    env = dict(os.environ, PYRALD_FAULTS="write:1:ENOSPC")
    r = run([pyrald, "--force", "--xlsx", "w.xlsx", deck, "r2.txt"], d, env)
    check(r.returncode == 2, f"a failing run: status {r.returncode}, {r.stderr!r}")
    unchanged("after a failing run")
    r = run([pyrald, "--force", "--xlsx", "w.xlsx", deck, "r3.txt"], d)
    check(r.returncode in (0, 1), f"with --force: status {r.returncode}, {r.stderr!r}")
    try:
        openpyxl.load_workbook(target)
    except Exception as e:  # noqa: BLE001 - any failure to read is the fault
        check(False, f"with --force the workbook does not read: {e}")
    r = run([pyrald, "--xlsx", "r4.txt", deck, "r4.txt"], d)
    check(r.returncode == 2 and "also the report file" in r.stderr, f"workbook named as the report: {r.stderr!r}")


def check_studies(pyrald, deck, tmp):
    d = os.path.join(tmp, "studies")
    os.makedirs(d)
    r = run([pyrald, "--sweep", "sweep", "--vary", "PERM=250:750:3", "--vary", "PORO=0.2:0.3:3", "--xlsx",
             "s.xlsx", deck], d)
    if check(r.returncode in (0, 1), f"sweep: status {r.returncode}, {r.stderr!r}"):
        wb = openpyxl.load_workbook(os.path.join(d, "s.xlsx"))
        check("Sweep" in wb.sheetnames, f"sweep workbook sheets {wb.sheetnames}")
        if "Sweep" in wb.sheetnames:
            compare_sheet(wb["Sweep"], read_csv(os.path.join(d, "sweep", "sweep.csv")), "Sweep")
            check(len(wb["Sweep"]._charts) >= 1, "the Sweep sheet has no chart")
    r = run([pyrald, "--monte-carlo", "mc", "--samples", "40", "--xlsx", "m.xlsx", deck], d)
    if check(r.returncode in (0, 1), f"Monte Carlo: status {r.returncode}, {r.stderr!r}"):
        wb = openpyxl.load_workbook(os.path.join(d, "m.xlsx"))
        check("Monte Carlo" in wb.sheetnames, f"Monte Carlo workbook sheets {wb.sheetnames}")
        if "Monte Carlo" in wb.sheetnames:
            compare_sheet(wb["Monte Carlo"], read_csv(os.path.join(d, "mc", "summary.csv")), "Monte Carlo")
        if "Samples" in wb.sheetnames:
            compare_sheet(wb["Samples"], read_csv(os.path.join(d, "mc", "samples.csv")), "Samples")
            check(len(wb["Samples"]._charts) >= 1, "the Samples sheet has no chart")


def check_libreoffice(workbook, tmp):
    soffice = shutil.which("soffice")
    if not soffice:
        print("LibreOffice not found: the headless conversion is skipped")
        return
    out = os.path.join(tmp, "converted")
    r = subprocess.run([soffice, "--headless", f"-env:UserInstallation=file://{tmp}/lo-profile", "--convert-to",
                        "pdf", "--outdir", out, workbook], capture_output=True, text=True, timeout=180)
    check(r.returncode == 0 and os.listdir(out), f"LibreOffice conversion failed: {r.stderr}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True, help="the build directory holding pyrald")
    ap.add_argument("decks", nargs="+")
    a = ap.parse_args()
    pyrald = os.path.abspath(os.path.join(a.build, "pyrald"))
    decks = [os.path.abspath(x) for x in a.decks]
    with tempfile.TemporaryDirectory(prefix="pyrald-xlsx-") as tmp:
        probe = run([pyrald, "--xlsx", "probe.xlsx", decks[0], "probe.txt"], tmp)
        if "no workbook writer" in probe.stderr:
            print("skipped: this build has no workbook writer")
            return 77
        first = None
        for deck in decks:
            w = check_deck(pyrald, deck, tmp)
            first = first or w
        check_outputs_rules(pyrald, decks[0], tmp)
        check_studies(pyrald, decks[0], tmp)
        if first:
            check_libreoffice(first, tmp)
    for f in FAILURES[:60]:
        print("FAIL:", f)
    if len(FAILURES) > 60:
        print(f"... and {len(FAILURES) - 60} more")
    print(f"{len(decks)} decks: {'all holds' if not FAILURES else str(len(FAILURES)) + ' faults'}")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
