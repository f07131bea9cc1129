"""pyrald.Deck: a deck read in either form gives the same cards, its fields
are set by name and checked at once, and a Deck runs as its card form does."""

import pytest

import pyrald
from conftest import EXAMPLES, cli, files_of


@pytest.mark.parametrize("deck", sorted(EXAMPLES.glob("*.dat")), ids=lambda p: p.name)
def test_both_forms_give_the_same_cards(deck, tmp_path):
    d = pyrald.Deck.read(deck)
    assert d.to_cards() == deck.read_text()
    (tmp_path / "deck.toml").write_text(d.to_keywords())
    assert pyrald.Deck.read(tmp_path / "deck.toml").to_cards() == deck.read_text()
    assert pyrald.Deck.parse(d.to_keywords()).to_cards() == pyrald.Deck.parse(deck.read_text()).to_cards()


def test_ten_variants_run_as_their_card_deck(tmp_path):
    d = pyrald.Deck.read(EXAMPLES / "economics_borrowing.dat")
    base = d.cases[0]
    variants = []
    for k in range(10):
        v = base.copy()
        v["PERM"] = 300 + 50 * k
        v.title = f"VARIANT {k}"
        variants.append(v)
    d.cases = variants
    assert base["PERM"] == 500.0  # a copy is the copy's own
    assert [c["PERM"] for c in d.cases] == [300.0 + 50 * k for k in range(10)]
    r = pyrald.run(d)
    (tmp_path / "deck.dat").write_text(d.to_cards())
    cli("--csv", "csv", "deck.dat", "report.txt", cwd=tmp_path)
    assert r.report_bytes == (tmp_path / "report.txt").read_bytes()
    assert len(r.cases) == 10
    assert files_of(tmp_path / "csv")["summary.csv"] == files_of(f"{r.directory}/csv")["summary.csv"]


def test_a_wrong_name_or_value_raises_at_once_and_changes_nothing():
    d = pyrald.Deck.read(EXAMPLES / "reservoir.dat")
    case = d.cases[0]
    before = d.to_keywords()
    with pytest.raises(KeyError, match="PRM: no field of a deck record; did you mean PERM?"):
        case["PRM"] = 600
    with pytest.raises(TypeError, match="IECON: a whole number expected"):
        case["IECON"] = 1.5
    with pytest.raises(TypeError, match="PERM: a number expected"):
        case["PERM"] = "high"
    with pytest.raises(ValueError, match="the case has no economic analysis"):
        case["PCTBOR"] = 25.0
    with pytest.raises(KeyError, match="use case.record"):
        case["TANPM"] = 1.0
    assert d.to_keywords() == before
    case["PERM"] = None  # left out: as a blank on a card
    assert case["PERM"] is None
    assert "PERM" not in d.to_keywords().split("[case.thickness]")[1].split("[case.")[0]


def test_a_deck_is_taken_where_a_path_is(tmp_path):
    d = pyrald.Deck.read(EXAMPLES / "economics_borrowing.dat")
    d.cases[0]["DISCNT"] = 0.15
    pyrald.sweep(d, vary={"PERM": (400, 600, 3)})
    e = pyrald.explain(d)
    assert "as read 0.15" in e.text
