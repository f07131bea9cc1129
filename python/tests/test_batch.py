"""python3 -m pyrald optimize|match DIR ... DECK, the batch front: the files
it writes hold what pyrald.optimize and pyrald.match find, the best run's
tables are the CSV export's, and a refusal ends with status 2 and the
program's message."""

import json
import os
import re
import subprocess
import sys

import numpy as np
import pytest

import pyrald
from conftest import EXAMPLES

pytest.importorskip("scipy", reason="SciPy is not installed (python3-scipy)")
pd = pytest.importorskip("pandas", reason="pandas is not installed (python3-pandas)")


def batch(*args):
    return subprocess.run([sys.executable, "-m", "pyrald", *map(str, args)], capture_output=True, text=True,
                          timeout=300, env=os.environ)


def test_optimize_writes_the_history_and_the_best_run(tmp_path):
    deck = EXAMPLES / "economics_two_cases.dat"
    p = batch("optimize", tmp_path / "o", deck, "--vary", "WELLS=1:12", "--vary", "QAIRIN=200:8000",
              "--constraint", "investment=:4", "--seed", "1", "--maxiter", "20")
    assert p.returncode == 0, p.stderr
    o = pyrald.optimize(deck, vary={"WELLS": (1, 12), "QAIRIN": (200, 8000)}, constraints={"investment": (None, 4)},
                        seed=1, maxiter=20)
    best = json.loads((tmp_path / "o" / "best.json").read_text())
    assert best["inputs"] == o.inputs and best["objective"] == o.objective and best["figures"] == o.figures
    history = pd.read_csv(tmp_path / "o" / "history.csv")
    assert len(history) == o.evaluations and np.allclose(history["QAIRIN"], o.history["QAIRIN"])
    assert p.stdout.startswith(f"pyrald: optimize: {o.evaluations} evaluations, best npv10 ")
    # The best run's tables: the rows the CSV export writes for the case.
    summary = pyrald.read_table(tmp_path / "o" / "summary.csv")
    assert summary["npv10_nominal_end_mmusd"][0] == np.float32(o.objective)
    assert (tmp_path / "o" / "cashflow.csv").read_bytes() == o.evaluation._run.csv("cashflow")


def test_match_writes_the_fit_and_its_chart(tmp_path):
    truth = pyrald.Model(EXAMPLES / "plots.dat").evaluate(SOI=0.66).cashflow
    pd.DataFrame({"year": truth["year"][:8], "oil_rate": truth["oil_rate_bbl_d"][:8]}).to_csv(tmp_path / "h.csv",
                                                                                              index=False)
    p = batch("match", tmp_path / "m", EXAMPLES / "plots.dat", "--vary", "SOI=0.5:0.85", "--observed",
              tmp_path / "h.csv")
    assert p.returncode == 0, p.stderr
    fit = json.loads((tmp_path / "m" / "fit.json").read_text())
    assert fit["inputs"]["SOI"] == pytest.approx(0.66, rel=1e-3)
    assert sorted(os.listdir(tmp_path / "m")) == ["cashflow.csv", "fit.json", "match.svg", "pattern.csv",
                                                  "project.csv", "residuals.csv", "summary.csv"]


@pytest.mark.parametrize("args, message", [
    (["--vary", "QAIRINX=1:2"], "'QAIRINX' is not an input"),
    (["--vary", "QAIRIN=1"], "expected NAME=LO:HI"),
    (["--vary", "QAIRIN=1:2", "--objective", "npv11"], "objective 'npv11' is not a figure"),
    (["--vary", "QAIRIN=1:2", "--case", "3"], r"has no case 3 to model \(it holds\s+2\)"),
])
def test_refusals_end_with_status_2(tmp_path, args, message):
    p = batch("optimize", tmp_path / "o", EXAMPLES / "plots.dat", "--maxiter", "2", *args)
    assert p.returncode == 2 and re.search(message, p.stderr), p.stderr


def test_results_already_there_are_kept_unless_forced(tmp_path):
    args = ["optimize", tmp_path / "o", EXAMPLES / "plots.dat", "--vary", "QAIRIN=500:900", "--maxiter", "2",
            "--seed", "1"]
    assert batch(*args).returncode == 0
    before = (tmp_path / "o" / "history.csv").read_bytes()
    p = batch(*args)
    assert p.returncode == 2 and "history.csv: exists (--force replaces it)" in p.stderr
    assert (tmp_path / "o" / "history.csv").read_bytes() == before
    assert batch(*args, "--force").returncode == 0
