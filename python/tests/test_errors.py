"""The exceptions the user manual (docs/manual/python.md) documents are the
ones raised: PyraldError with the command line's message for a failed merge,
a deck a run stops at (explain included) and a whole number out of its
limits; no temporary directory is left by a call that fails. And __version__
is the program's."""

import tempfile

import numpy as np
import pytest

import pyrald
from conftest import cli, files_of


def test_version_is_the_programs():
    assert cli("--version").stdout.decode() == f"pyrald {pyrald.__version__}\n"


def refused_merge(tmp_path, *dirs):
    with pytest.raises(pyrald.PyraldError) as e:
        pyrald.merge(tmp_path / "out", *dirs)
    assert e.value.status == 2 and not (tmp_path / "out").exists()
    return e.value


def test_merge_failures_raise_with_the_command_lines_message(examples, tmp_path):
    (tmp_path / "empty").mkdir()
    cli("--sweep", tmp_path / "mixed", "--vary", "PERM=1:2:2", "--shard", "1/1", examples / "plots.dat")
    cli("--monte-carlo", tmp_path / "mixed", "--samples", "3", "--shard", "1/1", examples / "plots.dat")
    for given in ("missing", "empty", "mixed"):
        expected = cli("--merge", tmp_path / "out", tmp_path / given, check=False)
        assert expected.returncode == 2
        e = refused_merge(tmp_path, tmp_path / given)
        assert e.report.encode() == expected.stderr, given
    assert "missing: not a directory" in refused_merge(tmp_path, tmp_path / "missing").report
    assert str(refused_merge(tmp_path)) == "pyrald: --merge DIR needs the directories of the parts"


def test_explain_raises_where_a_run_stops_at_a_malformed_value(examples):
    first = (examples / "reservoir.dat").read_text().split("END\n")[0] + "END\n"
    malformed = "TITLE\n0 0 0 0\n1OOO. 500. 0.\n20. 500. .3\n.7 0 .3\n20 100 1.05 1\n160 8 0 -1 0 0\nEND\n"
    deck = first + malformed + malformed.replace("1OOO.", "1X00.")
    with pytest.raises(pyrald.PyraldError) as ran:
        pyrald.run(deck)
    with pytest.raises(pyrald.PyraldError) as explained:
        pyrald.explain(deck)
    e = explained.value
    assert (e.report, e.record, e.status) == (ran.value.report, ran.value.record, 2)
    assert e.record == first.count("\n") + 3 and "'1OOO.'" in e.report  # the first one, case 2's
    # Everything is listed: the malformed values as null.
    assert e.explanation.text.count("as read null (malformed)") == 2
    assert e.explanation.text.startswith("Case 1:") and "Case 3:" in e.explanation.text


BOUNDS = {
    "samples": "--samples needs a whole number from 1 to 1000000000000",
    "jobs": "--jobs needs a whole number from 1 to 1000000",
    "seed": "--seed needs a whole number from 0 to 18446744073709551615",
}


@pytest.mark.parametrize(
    "name, value, shown",
    [
        ("samples", 1.5, "1.5"),
        ("samples", 3.0, "3.0"),
        ("samples", 0, "0"),
        ("samples", 10**12 + 1, "1000000000001"),
        ("samples", True, "True"),
        ("samples", "12", "'12'"),
        ("jobs", -1, "-1"),
        ("jobs", 0, "0"),
        ("jobs", 2.0, "2.0"),
        ("seed", -1, "-1"),
        ("seed", 2**64, "18446744073709551616"),
        ("seed", np.float32(7), "7.0"),
    ],
)
def test_whole_numbers_are_refused_as_the_command_line_refuses_them(examples, tmp_path, name, value, shown):
    given = {"samples": 4, name: value}
    with pytest.raises(pyrald.PyraldError) as e:
        pyrald.monte_carlo(examples / "plots.dat", out_dir=tmp_path / "mc", **given)
    assert str(e.value) == f"pyrald: {BOUNDS[name]}, not '{shown}'" and e.value.status == 2
    assert not (tmp_path / "mc").exists()
    if name == "jobs":
        with pytest.raises(pyrald.PyraldError, match=f"not '{shown}'"):
            pyrald.sweep(examples / "plots.dat", vary={"PERM": (250, 750, 3)}, jobs=value)


def test_whole_numbers_at_their_limits_run(examples, tmp_path):
    seed = str(2**64 - 1)
    cli("--monte-carlo", tmp_path / "mc", "--samples", "3", "--seed", seed, examples / "plots.dat")
    m = pyrald.monte_carlo(examples / "plots.dat", samples=np.int64(3), seed=2**64 - 1, jobs=1)
    assert files_of(m.directory) == files_of(tmp_path / "mc")


@pytest.mark.parametrize(
    "call",
    [
        lambda d: pyrald.run(d / "missing.dat"),
        lambda d: pyrald.run("TITLE\n0 0 0 0\n1OOO. 500. 0.\nEND\n"),
        lambda d: pyrald.explain(d / "missing.dat"),
        lambda d: pyrald.sweep(d / "plots.dat", vary={"NOSUCH": (1, 2, 2)}),
        lambda d: pyrald.monte_carlo(d / "plots.dat", samples=10, dist={"PERM": "triangular(3,2,1)"}),
    ],
    ids=["run of a missing deck", "run of a bad deck", "explain", "sweep", "monte_carlo"],
)
def test_a_failed_call_leaves_no_temporary_directory(examples, tmp_path, monkeypatch, call):
    monkeypatch.setattr(tempfile, "tempdir", str(tmp_path))
    with pytest.raises(pyrald.PyraldError):
        call(examples)
    assert list(tmp_path.iterdir()) == []


def test_an_output_directory_or_table_that_cannot_be_had_raises(examples, tmp_path):
    (tmp_path / "file").write_text("")
    for out in (tmp_path / "file", tmp_path / "file" / "sub"):
        with pytest.raises(pyrald.PyraldError, match=r"\(output directory\)"):
            pyrald.run(examples / "plots.dat", out_dir=out)
    with pytest.raises(pyrald.PyraldError, match="none.csv: cannot open"):
        pyrald.read_table(tmp_path / "none.csv")
