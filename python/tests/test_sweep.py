"""Sweeps from Python and sweeps in parts: pyrald.sweep gives the files of
`pyrald --sweep`; four shards run under GNU parallel and merged give them
byte for byte; a merge refuses parts that do not make a whole sweep."""

import shutil
import subprocess

import pytest

import pyrald
from conftest import BINARY, cli, files_of

VARY = {"PERM": (250, 750, 9), "OILPM(1)": "20:40:9", "DISCNT": (0.05, 0.15, 5), "PORO": "0.2:0.36:3"}


def vary_args():
    args = []
    for text in pyrald._sweep.vary_texts(VARY):
        args += ["--vary", text]
    return args


@pytest.fixture(scope="module")
def whole(tmp_path_factory):
    """The sweep of examples/plots.dat done in one go by the command line."""
    from conftest import EXAMPLES

    d = tmp_path_factory.mktemp("whole") / "sens"
    cli("--sweep", d, *vary_args(), EXAMPLES / "plots.dat")
    return files_of(d)


@pytest.mark.parametrize("jobs", [1, 4])
def test_sweep_gives_the_command_lines_files(whole, examples, jobs):
    s = pyrald.sweep(examples / "plots.dat", vary=VARY, jobs=jobs)
    assert files_of(s.directory) == whole
    assert s.csv_bytes == whole["sweep.csv"]
    assert set(s.charts) == {n for n in whole if n.endswith(".svg")}
    assert len(s.table) == 2 * (1 + 9 + 9 + 5 + 3)
    assert s.message.startswith("pyrald: sweep of 2 cases, 4 inputs: 52 runs written to ")
    # The deck's text gives the same figures.
    assert pyrald.sweep((examples / "plots.dat").read_text(), vary=VARY).csv_bytes == whole["sweep.csv"]


def test_four_shards_under_gnu_parallel_merge_to_the_whole_sweep(whole, examples, tmp_path):
    if shutil.which("parallel") is None:
        pytest.skip("GNU parallel is not installed (Debian: parallel)")
    cmd = [BINARY, "--sweep", str(tmp_path / "parts"), *vary_args(), "--shard", "{}/4", str(examples / "plots.dat")]
    # As the user manual (docs/manual/studies.md) has it: -q passes each argument as it stands.
    subprocess.run(["parallel", "-q", "--will-cite", "--halt", "now,fail=1", *cmd, ":::", "1", "2", "3", "4"],
                   check=True, capture_output=True, timeout=120)
    assert sorted(p.name for p in (tmp_path / "parts").iterdir()) == [f"sweep-part-{i}-of-4.csv" for i in (1, 2, 3, 4)]
    out = cli("--merge", tmp_path / "merged", tmp_path / "parts")
    assert files_of(tmp_path / "merged") == whole
    assert out.stdout.decode() == f"pyrald: sweep of 2 cases, 4 inputs: 52 runs written to {tmp_path / 'merged'}\n"
    # Each part in a directory of its own, merged from Python: the same.
    for i in (1, 2, 3, 4):
        (tmp_path / f"p{i}").mkdir()
        shutil.copy(tmp_path / "parts" / f"sweep-part-{i}-of-4.csv", tmp_path / f"p{i}")
    merged = pyrald.merge(tmp_path / "py", *(tmp_path / f"p{i}" for i in (4, 3, 2, 1)))
    assert files_of(merged.directory) == whole


def shard(examples, d, i, n, vary=("PERM=250:750:9",), deck="plots.dat"):
    args = []
    for v in vary:
        args += ["--vary", v]
    cli("--sweep", d, *args, "--shard", f"{i}/{n}", examples / deck)


@pytest.mark.parametrize(
    "parts, problem",
    [
        ([(1, 3), (3, 3)], "part 2 of 3 is missing"),
        ([(1, 2)], "part 2 of 2 is missing"),
        ([(1, 2), (2, 2), (1, 3)], "part of 3, the others are of 2"),
    ],
)
def test_merge_refuses_parts_that_are_not_a_whole(examples, tmp_path, parts, problem):
    for i, n in parts:
        shard(examples, tmp_path / "parts", i, n)
    p = cli("--merge", tmp_path / "out", tmp_path / "parts", check=False)
    assert p.returncode == 2 and problem in p.stderr.decode()
    assert not (tmp_path / "out").exists()


def test_merge_refuses_parts_of_different_sweeps(examples, tmp_path):
    shard(examples, tmp_path / "a", 1, 2)
    shard(examples, tmp_path / "b", 2, 2, vary=("PERM=250:750:5",))
    shard(examples, tmp_path / "c", 2, 2, deck="economics_two_cases.dat")
    for other in ("b", "c"):
        p = cli("--merge", tmp_path / "out", tmp_path / "a", tmp_path / other, check=False)
        assert p.returncode == 2 and "not a part of the same sweep" in p.stderr.decode(), p.stderr
    p = cli("--merge", tmp_path / "out", tmp_path / "a", tmp_path / "a", check=False)
    assert p.returncode == 2 and "part 1 given twice" in p.stderr.decode()
    (tmp_path / "a" / "sweep-part-1-of-2.csv").write_bytes(b"case,title\r\n")
    p = cli("--merge", tmp_path / "out", tmp_path / "a", check=False)
    assert p.returncode == 2 and "not a sweep part file" in p.stderr.decode()


@pytest.mark.parametrize(
    "args, message",
    [
        (["--shard", "0/4"], "--shard needs I/N"),
        (["--shard", "5/4"], "--shard needs I/N"),
        (["--shard", "1/x"], "--shard needs I/N"),
        (["--shard", "1/2", "--shard", "2/2"], "--shard given twice"),
    ],
)
def test_shard_texts_that_do_not_read(examples, tmp_path, args, message):
    p = cli("--sweep", tmp_path / "s", "--vary", "PERM=1:2:2", *args, examples / "plots.dat", check=False)
    assert p.returncode == 2 and message in p.stderr.decode()


@pytest.mark.parametrize(
    "args, message",
    [
        (["--shard", "1/2", "deck.dat", "r.txt"], "--shard goes with --sweep DIR"),
        (["--merge", "out"], "--merge DIR needs the directories of the parts"),
        (["--merge", "out", "--jobs", "2", "parts"], "--merge DIR PART_DIR... goes with no option but --force"),
    ],
)
def test_option_combinations_refused(tmp_path, args, message):
    p = cli(*args, cwd=tmp_path, check=False)
    assert p.returncode == 2 and message in p.stderr.decode()


def test_a_shard_refuses_its_own_part_file_but_not_the_others(examples, tmp_path):
    shard(examples, tmp_path / "parts", 1, 2)
    shard(examples, tmp_path / "parts", 2, 2)
    p = cli("--sweep", tmp_path / "parts", "--vary", "PERM=250:750:9", "--shard", "2/2", examples / "plots.dat",
            check=False)
    assert p.returncode == 2 and "file exists and is not overwritten" in p.stderr.decode()


def test_sweep_errors_raise(examples):
    with pytest.raises(pyrald.PyraldError, match="NOSUCH"):
        pyrald.sweep(examples / "plots.dat", vary={"NOSUCH": (1, 2, 2)})
