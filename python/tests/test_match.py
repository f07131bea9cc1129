"""pyrald.match on series the program made itself from known inputs: without
noise the fit gives the inputs back to 1e-3 relative, by project year and
by time; with seeded noise within two standard errors; the chart shows each
series observed against fitted."""

import xml.etree.ElementTree as ET

import numpy as np
import pytest

import pyrald
from conftest import EXAMPLES

pytest.importorskip("scipy", reason="SciPy is not installed (python3-scipy)")
pd = pytest.importorskip("pandas", reason="pandas is not installed (python3-pandas)")

TRUTH = {"SOI": 0.66, "WAR": 1.15}
VARY = {"SOI": (0.5, 0.85), "WAR": (0.5, 2.0)}


@pytest.fixture(scope="module")
def model():
    return pyrald.Model(EXAMPLES / "plots.dat")


@pytest.fixture(scope="module")
def truth(model):
    return model.evaluate(TRUTH)


def yearly(truth, years=10):
    cf = truth.cashflow
    return pd.DataFrame({"year": cf["year"][:years], "oil_rate": cf["oil_rate_bbl_d"][:years],
                         "water_rate": cf["water_rate_bbl_d"][:years],
                         "air_oil_ratio": cf["air_inj_rate_mscf_d"][:years] / cf["oil_rate_bbl_d"][:years]})


def by_time(truth):
    p = truth.pattern
    return pd.DataFrame({"time_yr": p["time_yr"][1:] + 0.1, "oil_rate": np.nan, "air_rate": np.nan}).assign(
        oil_rate=np.interp(p["time_yr"][1:] + 0.1, p["time_yr"], p["oil_rate_stb_d"]),
        air_rate=np.interp(p["time_yr"][1:] + 0.1, p["time_yr"], p["air_inj_rate_mscf_d"]))


@pytest.mark.parametrize("observed", [yearly, by_time])
def test_without_noise_the_inputs_come_back(model, truth, observed):
    m = pyrald.match(model, observed(truth), vary=VARY)
    for name, value in TRUTH.items():
        assert m.inputs[name] == pytest.approx(value, rel=1e-3)
    assert np.abs(m.residuals["residual"]).max() <= 1e-3 * np.abs(m.residuals["observed"]).max()


def test_with_noise_the_inputs_lie_within_two_standard_errors(model, truth):
    observed = yearly(truth)
    rng = np.random.default_rng(7)
    for column in ("oil_rate", "water_rate", "air_oil_ratio"):
        observed[column] *= 1 + 0.03 * rng.standard_normal(len(observed))
    observed.loc[3, "water_rate"] = np.nan  # a missing observation is left out
    m = pyrald.match(model, observed, vary=VARY, x0={"SOI": 0.8, "WAR": 0.6})
    for name, value in TRUTH.items():
        assert 0 < m.standard_errors[name] < 0.1 * value
        assert abs(m.inputs[name] - value) <= 2 * m.standard_errors[name], name
    c = m.correlation.to_numpy()
    assert np.allclose(c, c.T) and np.allclose(np.diag(c), 1) and abs(c[0, 1]) < 1
    assert m.covariance.loc["SOI", "SOI"] == pytest.approx(m.standard_errors["SOI"] ** 2)
    # Residuals: a row per observation, the fitted values the fitted run's.
    r = m.residuals
    assert len(r) == 3 * len(observed) and np.isnan(r["observed"]).sum() == 1
    oil = r[r["series"] == "oil_rate"]
    assert np.array_equal(oil["fitted"], m.evaluation.cashflow["oil_rate_bbl_d"][:10].astype(float))
    assert np.allclose(r["weighted"], r["weight"] * r["residual"], equal_nan=True)
    assert m.evaluation.figures == model.evaluate(m.inputs).figures

    svg = ET.fromstring(m.svg)
    groups = [g.get("data-name") for g in svg.iter("{http://www.w3.org/2000/svg}g") if g.get("data-name")]
    assert groups == ["observed", "fitted"] * 3
    assert "History match of case 1" in m.svg and "air-oil ratio" in m.svg


def test_the_refusals(model, truth):
    observed = yearly(truth)
    for kwargs, message in [
        (dict(observed=observed.rename(columns={"oil_rate": "oil_ratex"})), "'oil_ratex' is not an observed series"),
        (dict(observed=observed.drop(columns="year")), "one time column"),
        (dict(observed=observed, vary={"SOI": (0.9, 0.5)}), "LOW < HIGH"),
        (dict(observed=observed, weights={"gas_rate": 1.0}), "weights names series not observed: gas_rate"),
        (dict(observed=observed[["year"]]), "no series beside its time column"),
        (dict(observed=observed.head(1)[["year", "oil_rate"]]), "1 observations cannot determine 2 inputs"),
    ]:
        kwargs.setdefault("vary", VARY)
        with pytest.raises(pyrald.PyraldError, match=message):
            pyrald.match(model, **kwargs)
    without_economics = pyrald.Model(EXAMPLES / "economics_two_cases.dat", case=2)
    with pytest.raises(pyrald.PyraldError, match=r"case 2 has no cashflow rows to match by year \(no economics"):
        pyrald.match(without_economics, observed, vary=VARY)
    # Any column of the tables is a series too.
    produced = model.evaluate(SOI=0.66).project["oil_prod_mbbl"][:10]
    m = pyrald.match(model, observed[["year"]].assign(oil_prod_mbbl=produced), vary={"SOI": (0.5, 0.85)})
    assert m.inputs["SOI"] == pytest.approx(0.66, rel=1e-3)
