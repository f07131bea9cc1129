"""pyrald.run against the command line: the same report, plot file and CSV
bytes, the tables holding exactly the values of the CSV files, warnings and
errors with their deck records, and the GIL free while the core runs."""

import csv
import re
import warnings

import numpy as np
import pytest

import pyrald
from conftest import cli, counter_ticks_during, files_of

ECON_DECKS = ["plots.dat", "economics_borrowing.dat", "economics_two_cases.dat", "reservoir.dat"]


def same_value(table_value, text):
    """Whether a table cell holds the value its CSV text was written from:
    the float32's own shortest text reads as the same number."""
    if isinstance(table_value, str):
        return table_value == text
    if text == "":
        return np.isnan(table_value)
    if isinstance(table_value, (bool, np.bool_)):
        return text in (("yes", "true") if table_value else ("no", "false"))
    if isinstance(table_value, (np.floating, float)) and np.isnan(table_value):
        return text == "NaN"
    if isinstance(table_value, np.float32):
        return np.float32(float(text)) == table_value
    return str(table_value) == text


@pytest.mark.parametrize("deck", ECON_DECKS)
def test_run_gives_the_command_lines_files_and_tables(deck, examples, tmp_path):
    cli("--csv", tmp_path / "csv", "--svg", tmp_path / "svg", examples / deck, tmp_path / "report.txt",
        tmp_path / "plot.txt")
    run = pyrald.run(examples / deck, svg=True)
    assert run.report_bytes == (tmp_path / "report.txt").read_bytes()
    plot = tmp_path / "plot.txt"
    assert run.plot_bytes == (plot.read_bytes() if plot.exists() else b"")
    assert files_of(f"{run.directory}/csv") == files_of(tmp_path / "csv")
    assert run.svg == {k: v.decode() for k, v in files_of(tmp_path / "svg").items() if k != "run.json"}

    for name in ("pattern", "project", "cashflow", "summary"):
        with open(tmp_path / "csv" / f"{name}.csv", newline="") as f:
            rows = list(csv.reader(f))
        table = run.table(name)
        assert list(table.columns) == rows[0]
        assert len(table) == len(rows) - 1
        for j, column in enumerate(rows[0]):
            values = table[column].to_numpy()
            bad = [(i, values[i], r[j]) for i, r in enumerate(rows[1:]) if not same_value(values[i], r[j])]
            assert not bad, f"{name}.csv {column}: {bad[:3]}"
    # Per case: the rows of that case only.
    for case in run.cases:
        assert (case.pattern["case"] == case.number).all()
        assert len(case.summary) == 1 and case.summary["title"][0] == case.title


def test_deck_text_and_record_arrays(examples):
    text = (examples / "plots.dat").read_text()
    from_text = pyrald.run(text)
    from_file = pyrald.run(examples / "plots.dat")
    assert from_text.report_bytes == from_file.report_bytes
    table = pyrald.read_table(f"{from_file.directory}/csv/cashflow.csv", frame=False)
    assert isinstance(table, np.recarray)
    assert table.dtype["net_sales_mmusd"] == np.float32 and table.dtype["year"] == np.int64
    assert (table.net_sales_mmusd == from_file.table("cashflow")["net_sales_mmusd"].to_numpy()).all()


def deck_with(examples, record, text):
    lines = (examples / "reservoir.dat").read_text().splitlines()
    lines[record - 1] = text
    return "\n".join(lines) + "\n"


def test_a_fatal_error_raises_with_its_record(examples, tmp_path):
    deck = deck_with(examples, 11, "5OO. 0. 0.")  # the second case's depth record
    (tmp_path / "bad.dat").write_text(deck)
    expected = cli(tmp_path / "bad.dat", tmp_path / "r.txt", check=False)
    assert expected.returncode == 2
    with pytest.raises(pyrald.PyraldError) as e:
        pyrald.run(tmp_path / "bad.dat")
    assert e.value.record == 11 and e.value.status == 2
    assert e.value.file == str(tmp_path / "bad.dat")
    assert e.value.report.encode() == expected.stderr  # the command line's error report, as it stands
    with pytest.raises(pyrald.PyraldError, match="<deck text> record 11"):
        pyrald.run(deck)


def test_warnings_name_their_records(examples, tmp_path):
    deck = (examples / "reservoir.dat").read_text() + "END\nAFTER AN EMPTY CASE\n"
    (tmp_path / "lost.dat").write_text(deck)
    expected = cli(tmp_path / "lost.dat", tmp_path / "r.txt")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        run = pyrald.run(tmp_path / "lost.dat")
    assert run.status == expected.returncode == 1
    assert [w.category for w in caught] == [pyrald.DeckWarning], [str(w.message) for w in caught]
    # The record the command line names (the empty case's END record, or the first one not run).
    named = int(re.search(r"record (\d+)", expected.stderr.decode()).group(1))
    assert caught[0].message.record == named and deck.count("\n") - 1 <= named <= deck.count("\n")
    assert expected.stderr.decode().startswith(caught[0].message.line + "\n")


def test_the_gil_is_free_while_the_core_runs(examples):
    # One call long enough to see: 3,000 reservoir cases.
    first_case = (examples / "reservoir.dat").read_text().split("END\n")[0] + "END\n"
    inside, length = counter_ticks_during(lambda: pyrald.run(first_case * 3000))
    # With the GIL held the counter would stand still for the whole call.
    assert len(inside) > 10 and np.diff(inside).max() < 0.5 * length


def test_run_with_xlsx_writes_the_command_lines_workbook(examples, tmp_path):
    openpyxl = pytest.importorskip("openpyxl")
    deck = examples / "economics_two_cases.dat"
    cli("--xlsx", tmp_path / "cli.xlsx", deck, tmp_path / "report.txt")
    run = pyrald.run(deck, xlsx=True)
    assert run.xlsx is not None
    assert pyrald.run(deck).xlsx is None

    def cells(path):
        wb = openpyxl.load_workbook(path)
        return {ws.title: [list(r) for r in ws.iter_rows(values_only=True)] for ws in wb.worksheets}

    got, want = cells(run.xlsx), cells(tmp_path / "cli.xlsx")
    assert list(got) == ["Summary", "Inputs", "Case 1 cash flow"]
    assert got == want
def test_units_si_gives_the_command_lines_si_files_and_keeps_the_report(examples, tmp_path):
    cli("--units", "si", "--csv", tmp_path / "csv", "--svg", tmp_path / "svg", examples / "plots.dat",
        tmp_path / "report.txt", tmp_path / "plot.txt")
    si = pyrald.run(examples / "plots.dat", svg=True, units="si")
    oilfield = pyrald.run(examples / "plots.dat", svg=True)
    assert files_of(f"{si.directory}/csv") == files_of(tmp_path / "csv")
    assert si.svg == {k: v.decode() for k, v in files_of(tmp_path / "svg").items() if k != "run.json"}
    assert si.report_bytes == oilfield.report_bytes and si.plot_bytes == oilfield.plot_bytes
    assert "oil_rate_m3_d" in si.table("pattern").columns
    assert "oil_rate_stb_d" in oilfield.table("pattern").columns
    with pytest.raises(ValueError, match="units"):
        pyrald.run(examples / "plots.dat", units="metric")
