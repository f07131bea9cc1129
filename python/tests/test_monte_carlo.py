"""Monte Carlo runs from Python and in parts: pyrald.monte_carlo gives the
files of `pyrald --monte-carlo`; four shards run under GNU parallel and
merged give them byte for byte; a merge refuses parts that are not a whole."""

import hashlib
import shutil
import subprocess

import pytest

import pyrald
from conftest import BINARY, EXAMPLES, cli, files_of

DIST = {"PERM": ("triangular", 200, 400, 700), "DISCNT": "uniform(0.08,0.12)"}
ARGS = ["--samples", "500", "--seed", "11", *sum((["--dist", t] for t in pyrald._monte_carlo.dist_texts(DIST)), [])]


@pytest.fixture(scope="module")
def whole(tmp_path_factory):
    d = tmp_path_factory.mktemp("whole") / "mc"
    cli("--monte-carlo", d, *ARGS, EXAMPLES / "plots.dat")
    return files_of(d)


def test_monte_carlo_gives_the_command_lines_files(whole, examples):
    m = pyrald.monte_carlo(examples / "plots.dat", samples=500, seed=11, dist=DIST, jobs=3)
    assert files_of(m.directory) == whole
    assert len(m.samples) == 2 * 500 and set(m.samples["case"]) == {1, 2}
    assert set(m.charts) == {n for n in whole if n.endswith(".svg")}
    assert m.message.startswith("pyrald: Monte Carlo of 2 cases, 500 samples each: 1000 samples written to ")
    # The deck's text gives the same files; another seed gives others.
    assert files_of(pyrald.monte_carlo((examples / "plots.dat").read_text(), 500, 11, DIST).directory) == whole
    assert pyrald.monte_carlo(examples / "plots.dat", 500, 12, DIST).file_bytes("samples.csv") != whole["samples.csv"]


def test_correlated_inputs_reach_the_rank_correlation_asked(examples):
    m = pyrald.monte_carlo(examples / "plots.dat", 4000, 5, DIST, correlate={("PERM", "DISCNT"): -0.5})
    reached = m.file_bytes("correlations.csv").decode().splitlines()[1].split(",")
    assert reached[-3:-1] == ["DISCNT", "-0.5"] and abs(float(reached[-1]) + 0.5) < 0.03
    case1 = m.samples[m.samples["case"] == 1]
    assert abs(case1["PERM"].rank(method="average").corr(case1["DISCNT"].rank(method="average")) + 0.5) < 0.03


def test_manifest_states_the_study_and_every_file_as_written(examples):
    m = pyrald.monte_carlo(examples / "plots.dat", samples=50, seed=4, dist=DIST)
    manifest = m.manifest
    assert manifest["seed"] == 4 and manifest["options"]["samples"] == 50
    assert manifest["deck"]["sha256"] == hashlib.sha256((examples / "plots.dat").read_bytes()).hexdigest()
    listed = {f["name"]: f for f in manifest["files"]}
    assert set(listed) == set(files_of(m.directory)) - {"run.json"}
    for name, f in listed.items():
        data = m.file_bytes(name)
        assert (f["size"], f["sha256"]) == (len(data), hashlib.sha256(data).hexdigest())


def test_four_shards_under_gnu_parallel_merge_to_the_whole_run(whole, examples, tmp_path):
    if shutil.which("parallel") is None:
        pytest.skip("GNU parallel is not installed (Debian: parallel)")
    cmd = [BINARY, "--monte-carlo", str(tmp_path / "parts"), *ARGS, "--shard", "{}/4", str(examples / "plots.dat")]
    subprocess.run(["parallel", "-q", "--will-cite", "--halt", "now,fail=1", *cmd, ":::", "1", "2", "3", "4"],
                   check=True, capture_output=True, timeout=120)
    out = cli("--merge", tmp_path / "merged", tmp_path / "parts")
    assert files_of(tmp_path / "merged") == whole
    assert out.stdout.decode().startswith("pyrald: Monte Carlo of 2 cases, 500 samples each: 1000 samples written to ")
    assert files_of(pyrald.merge(tmp_path / "py", tmp_path / "parts").directory) == whole


def test_merge_refuses_an_incomplete_or_mixed_set(examples, tmp_path):
    for i in (1, 3):
        cli("--monte-carlo", tmp_path / "mc", *ARGS, "--shard", f"{i}/3", examples / "plots.dat")
    p = cli("--merge", tmp_path / "out", tmp_path / "mc", check=False)
    assert p.returncode == 2 and "part 2 of 3 is missing" in p.stderr.decode()
    assert not (tmp_path / "out").exists()
    cli("--monte-carlo", tmp_path / "mc", "--samples", "400", "--seed", "11", "--shard", "2/3", examples / "plots.dat")
    p = cli("--merge", tmp_path / "out", tmp_path / "mc", check=False)
    assert p.returncode == 2 and "not a part of the same Monte Carlo run" in p.stderr.decode()
    cli("--sweep", tmp_path / "mc", "--vary", "PERM=1:2:2", "--shard", "1/1", examples / "plots.dat")
    p = cli("--merge", tmp_path / "out", tmp_path / "mc", check=False)
    assert p.returncode == 2 and "merge them one at a time" in p.stderr.decode()


def test_a_bad_distribution_raises(examples):
    with pytest.raises(pyrald.PyraldError, match="PERM"):
        pyrald.monte_carlo(examples / "plots.dat", samples=10, dist={"PERM": "triangular(3,2,1)"})
