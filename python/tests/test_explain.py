"""pyrald.explain against pyrald --explain --csv: the listing is the command
line's standard output and the table its inputs.csv, for every example deck;
a case stopped by its deck raises with its record, the listing kept."""

import csv
from pathlib import Path

import numpy as np
import pytest

import pyrald
from conftest import EXAMPLES, cli, counter_ticks_during

DECKS = sorted(p.name for p in EXAMPLES.glob("*.dat"))


def same_cell(value, text):
    """A table's value against its CSV text: a column whose cells all read
    as numbers (negative ones too, which the CSV leaves unguarded) is numeric,
    its reals read as single precision."""
    if isinstance(value, (float, np.floating)):
        return np.float32(text) == np.float32(value) if text else np.isnan(value)
    return str(value) == text


def same_rows(values, rows):
    return len(values) == len(rows) and all(
        len(v) == len(r) and all(same_cell(a, b) for a, b in zip(v, r)) for v, r in zip(values, rows))


@pytest.mark.parametrize("deck", DECKS)
def test_explain_is_the_command_lines_listing_and_table(deck, examples, tmp_path):
    expected = cli("--explain", "--csv", tmp_path, examples / deck, check=False)
    # A status of 2 comes with the deck check's listing of its problems on the error stream.
    assert expected.returncode in (0, 2) and (expected.stderr == b"") == (expected.returncode == 0)
    e = pyrald.explain(examples / deck)
    assert e.status == expected.returncode and e.problems == expected.stderr.decode()
    assert e.text_bytes == expected.stdout and e.text == expected.stdout.decode()
    assert (Path(e.directory) / "inputs.csv").read_bytes() == (tmp_path / "inputs.csv").read_bytes()
    with open(tmp_path / "inputs.csv", newline="") as f:
        header, *rows = list(csv.reader(f))
    assert list(e.inputs.columns) == header == ["case", "record", "field", "unit", "as_read", "used", "rule"]
    assert e.inputs["case"].dtype == np.int64
    assert same_rows(list(e.inputs.itertuples(index=False)), rows)
    # The same from the deck's text, and as numpy record arrays.
    assert pyrald.explain((examples / deck).read_bytes()).text_bytes == expected.stdout
    records = pyrald.read_table(tmp_path / "inputs.csv", frame=False)
    assert isinstance(records, np.recarray) and same_rows([[v] for v in records["used"]], [[r[5]] for r in rows])


def test_a_case_stopped_by_its_deck_raises_with_its_record(examples, tmp_path):
    lines = (examples / "economics_borrowing.dat").read_text().splitlines(keepends=True)
    lines[8] = lines[8].replace("15 42", "15 60", 1)  # ISTATE above 53
    deck = tmp_path / "bad.dat"
    deck.write_text("".join(lines) * 2)
    listing = cli("--explain", "--csv", tmp_path / "csv", deck, check=False)
    run = cli(deck, tmp_path / "r.txt", check=False)
    assert listing.returncode == run.returncode == 2
    with pytest.raises(pyrald.PyraldError) as raised:
        pyrald.explain(deck)
    e = raised.value
    assert (e.record, e.status, e.file) == (9, 2, str(deck))
    assert e.report.encode() == run.stderr  # the error as the run reports it
    # Everything was listed: both cases, each stopped there.
    assert e.explanation.text_bytes == listing.stdout
    assert e.explanation.text.count("The case stops here: ISTATE must be at most 53.") == 2
    assert e.explanation.inputs.equals(pyrald.read_table(tmp_path / "csv" / "inputs.csv"))
    with pytest.raises(pyrald.PyraldError, match="<deck text> record 9: ISTATE") as from_text:
        pyrald.explain(deck.read_text())
    assert from_text.value.explanation.text_bytes == listing.stdout


def test_failures_and_out_dir(examples, tmp_path):
    with pytest.raises(pyrald.PyraldError, match="cannot open") as raised:
        pyrald.explain(tmp_path / "missing.dat")
    assert raised.value.record is None
    first = pyrald.explain(examples / "plots.dat", out_dir=tmp_path)
    assert (tmp_path / "inputs.csv").exists() and first.directory == str(tmp_path)
    with pytest.raises(pyrald.PyraldError, match="inputs.csv"):
        pyrald.explain(examples / "reservoir.dat", out_dir=tmp_path)
    again = pyrald.explain(examples / "reservoir.dat", out_dir=tmp_path, force=True)
    assert again.inputs.equals(pyrald.read_table(tmp_path / "inputs.csv"))
    assert (again.inputs["case"] == 5).any()


def test_the_gil_is_free_while_explain_runs(examples):
    deck = (examples / "plots.dat").read_text() * 400
    inside, length = counter_ticks_during(lambda: pyrald.explain(deck))
    assert len(inside) > 10 and np.diff(inside).max() < 0.5 * length
