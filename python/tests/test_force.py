"""force= on the functions that write into a caller's out_dir: without it
a second study into the same directory is refused before anything is
written, as the command line refuses it; with it the files are replaced and
are those of the command line's run of the second study."""

import json
from pathlib import Path

import pytest

import pyrald
from conftest import cli, files_of


def tree_of(directory):
    """{relative path: bytes} of every file under a directory; a run.json as
    the files it lists (its facts, the command line and the time, differ
    between runs that write the same files)."""
    root = Path(directory)
    tree = {str(p.relative_to(root)): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}
    return {name: json.loads(data)["files"] if Path(name).name == "run.json" else data for name, data in tree.items()}


def run_pair(examples, tmp):
    deck = (examples / "plots.dat").read_text()
    second = "SECOND TITLE" + deck[deck.index("\n"):]
    (tmp / "second.dat").write_text(second)
    (tmp / "cli").mkdir()
    cli("--csv", tmp / "cli" / "csv", tmp / "second.dat", tmp / "cli" / "report.txt", tmp / "cli" / "plot.txt")
    return (lambda out, **kw: pyrald.run(deck, out_dir=out, **kw),
            lambda out, **kw: pyrald.run(second, out_dir=out, **kw))


def sweep_pair(examples, tmp):
    deck = examples / "plots.dat"
    cli("--sweep", tmp / "cli", "--vary", "PERM=250:750:5", deck)
    return (lambda out, **kw: pyrald.sweep(deck, {"PERM": (250, 750, 9)}, out_dir=out, **kw),
            lambda out, **kw: pyrald.sweep(deck, {"PERM": (250, 750, 5)}, out_dir=out, **kw))


def monte_carlo_pair(examples, tmp):
    deck = examples / "plots.dat"
    cli("--monte-carlo", tmp / "cli", "--samples", 40, "--seed", 2, deck)
    return (lambda out, **kw: pyrald.monte_carlo(deck, 40, seed=1, out_dir=out, **kw),
            lambda out, **kw: pyrald.monte_carlo(deck, 40, seed=2, out_dir=out, **kw))


def merge_pair(examples, tmp):
    deck = examples / "plots.dat"
    for name, spread in (("a", "PERM=250:750:9"), ("b", "PERM=250:750:5")):
        for i in (1, 2):
            cli("--sweep", tmp / name, "--vary", spread, "--shard", f"{i}/2", deck)
    cli("--sweep", tmp / "cli", "--vary", "PERM=250:750:5", deck)
    return (lambda out, **kw: pyrald.merge(out, tmp / "a", **kw),
            lambda out, **kw: pyrald.merge(out, tmp / "b", **kw))


@pytest.mark.parametrize("pair", [run_pair, sweep_pair, monte_carlo_pair, merge_pair],
                         ids=["run", "sweep", "monte_carlo", "merge"])
def test_a_second_study_is_refused_unless_forced(pair, examples, tmp_path):
    first, second = pair(examples, tmp_path)
    out = tmp_path / "out"
    first(out)
    before = tree_of(out)
    with pytest.raises(pyrald.PyraldError, match="file exists and is not overwritten") as refused:
        second(out)
    assert refused.value.status == 2
    assert tree_of(out) == before  # nothing written
    second(out, force=True)
    assert tree_of(out) == tree_of(tmp_path / "cli")
    assert not [name for name in files_of(out) if ".pyrald-" in name]  # no temporary file left
