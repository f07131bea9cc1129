"""pyrald.Deck: a card or keyword deck as cases whose fields are read and set
by their deck names, copied and written in either form. The deck is held in
its keyword form (the program converts it and checks every change), so that
a Deck runs exactly as the card deck it writes."""

import copy
import json
import math
import os
import tomllib

from . import _core
from ._outcome import PyraldError

# (table, field) -> (kind, a record given a number of times), from the program's declarations.
_FIELDS = {(t, f): (kind, counted) for t, f, kind, counted in _core.deck_fields()}
_TABLE_OF = {}
for (_t, _f), _ in _FIELDS.items():
    _TABLE_OF.setdefault(_f, []).append(_t)
_TABLES = list(dict.fromkeys(t for t, _ in _FIELDS))
_CASE_KEYS = ("title", "economic_title", "unread_cards", "end_card", "empty")


def _converted(name, text, keywords_in, keywords_out):
    out = _core.convert_deck(name, text, keywords_in, keywords_out)
    if out["status"] != 0:
        raise PyraldError(out)
    return out["deck"].decode("utf-8", "surrogateescape")


def _nearest(name, known):
    def distance(a, b):
        row = list(range(len(b) + 1))
        for i, ca in enumerate(a, 1):
            prev, row[0] = row[0], i
            for j, cb in enumerate(b, 1):
                prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca.upper() != cb.upper()))
        return row[-1]

    best = min(known, key=lambda k: distance(name, k), default=None)
    if best is not None and distance(name, best) <= max(2, len(name) // 3):
        return f"; did you mean {best}?"
    return ""


def _checked_value(field, kind, value):
    """The value as the field takes it, or TypeError/ValueError at once."""
    if value is None:
        return None
    if kind == "list":
        if isinstance(value, (str, bytes)) or not hasattr(value, "__iter__"):
            raise TypeError(f"{field}: a list of values, one a project year, expected")
        return [None if v is None else _checked_value(field, "real", v) for v in value]
    if isinstance(value, bool):
        raise TypeError(f"{field}: a number expected, not {value!r}")
    if kind == "whole":
        if not isinstance(value, int):
            raise TypeError(f"{field}: a whole number expected, not {value!r}")
        if not -2**31 <= value < 2**31:
            raise ValueError(f"{field}: beyond the whole numbers a card holds")
        return value
    if not isinstance(value, (int, float)):
        raise TypeError(f"{field}: a number expected, not {value!r}")
    if not math.isfinite(float(value)):
        raise ValueError(f"{field}: a finite number expected")
    return value


def _toml_value(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(v)
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if v is None:
        return '""'
    return "[" + ", ".join(_toml_value(x) for x in v) + "]"


def _real(v):
    return float(v) if isinstance(v, int) and not isinstance(v, bool) else v


class DeckCase:
    """One case of a Deck: case["PERM"] reads a field (None: left out) and
    case["PERM"] = 600 sets it (None leaves it out); a name no record has
    raises KeyError, a value of the wrong type TypeError, a value the case
    cannot take (a record it cannot have) ValueError, and the case stays as
    it was. case.record("rates")
    is a record's table (a list of them for a capital schedule), edited in
    place; title and economic_title are its titles."""

    def __init__(self, deck, data):
        self._deck, self._data = deck, data

    def _table_of(self, name):
        tables = _TABLE_OF.get(name)
        if not tables:
            raise KeyError(f"{name}: no field of a deck record" + _nearest(name, list(_TABLE_OF)))
        if len(tables) > 1 or _FIELDS[(tables[0], name)][1]:
            raise KeyError(f"{name}: a field of a record given a number of times ({', '.join(tables)}): "
                           f"use case.record({tables[0]!r})")
        return tables[0]

    def __getitem__(self, name):
        table = self._table_of(name)
        return self._data.get(table, {}).get(name)

    def __setitem__(self, name, value):
        table = self._table_of(name)
        kind = _FIELDS[(table, name)][0]
        value = _checked_value(name, kind, value)
        before = copy.deepcopy(self._data)
        record = self._data.setdefault(table, {})
        if value is None:
            record.pop(name, None)
        else:
            record[name] = value if kind == "whole" else (
                [_real(v) for v in value] if kind == "list" else _real(value))
        try:
            self._deck._check()
        except PyraldError as e:
            self._data.clear()
            self._data.update(before)
            # The problem without the line of the keyword text the deck is held in.
            problem = (e.problem or str(e)).split(": ", 1)[-1] if (e.problem or "").startswith("line ") else e.problem
            raise ValueError(f"{name} = {value!r}: {problem or e}") from e

    def __contains__(self, name):
        return name in _TABLE_OF

    def keys(self):
        """The fields of the records the case gives, in deck order."""
        return [f for t, f in _FIELDS if t in self._data and not _FIELDS[(t, f)][1]]

    def record(self, table):
        """The record's table by its keyword name ("thickness", "rates"): a
        dict of its fields (a list of dicts for a capital schedule); a record
        the case does not give yet is added empty."""
        if table not in _TABLES:
            raise KeyError(f"{table}: no record of a case" + _nearest(table, _TABLES))
        counted = any(c for (t, _), (_, c) in _FIELDS.items() if t == table)
        return self._data.setdefault(table, [] if counted else {})

    title = property(lambda self: self._data.get("title", ""),
                     lambda self, v: self._data.__setitem__("title", str(v)))
    economic_title = property(lambda self: self._data.get("economic_title", ""),
                              lambda self, v: self._data.__setitem__("economic_title", str(v)))

    def copy(self):
        """A copy of the case, for the same or another deck (append it to deck.cases)."""
        return DeckCase(self._deck, copy.deepcopy(self._data))

    def __repr__(self):
        return f"<pyrald deck case {self.title!r}>"


class Deck:
    """A deck: Deck.read(path) (a card deck, or a keyword deck by its .toml
    name), Deck.parse(text) (either form); cases, each a DeckCase; written by
    to_cards() or to_keywords(). pyrald.run, sweep, monte_carlo and explain
    take a Deck as they take a path or a deck's text."""

    def __init__(self, keywords_text, name="<deck>"):
        self.name = name
        data = tomllib.loads(keywords_text)
        self._after_last = data.get("cards_after_last_case", [])
        self.cases = [DeckCase(self, c) for c in data.get("case", [])]

    @classmethod
    def read(cls, path):
        path = os.fspath(path)
        with open(path, "rb") as f:
            text = f.read()
        keywords = path.endswith(".toml")
        return cls(_converted(path, text, keywords, True), path)

    @classmethod
    def parse(cls, text, keywords=None):
        """The deck in text (str or bytes); keywords: whether it is the keyword
        form (by default: when it holds a [[case]] table)."""
        if isinstance(text, str):
            text = text.encode("utf-8", "surrogateescape")
        if keywords is None:
            keywords = any(line.strip().startswith(b"[[case]]") for line in text.splitlines())
        return cls(_converted("<deck text>", text, keywords, True))

    def _toml(self):
        out = []
        for case in self.cases:
            case._deck = self
            d = case._data
            out.append("[[case]]")
            out += [f"{k} = {_toml_value(d[k])}" for k in _CASE_KEYS if k in d]
            for table in _TABLES:
                if table not in d:
                    continue
                tables = d[table] if isinstance(d[table], list) else [d[table]]
                for t in tables:
                    out.append(f"[[case.{table}]]" if isinstance(d[table], list) else f"[case.{table}]")
                    out += [f"{k} = {_toml_value(v)}" for k, v in t.items()]
            out += [f"{k} = {_toml_value(v)}" for k, v in d.items() if k not in _CASE_KEYS and k not in _TABLES]
        if self._after_last:
            out.append(f"cards_after_last_case = {_toml_value(self._after_last)}")
        return ("\n".join(out) + "\n").encode("utf-8", "surrogateescape")

    def _check(self):
        _converted(self.name + ".toml", self._toml(), True, False)

    def to_keywords(self):
        """The keyword form (TOML), each value with its meaning and unit."""
        return _converted(self.name + ".toml", self._toml(), True, True)

    def to_cards(self):
        """The card form, as --to-cards writes it."""
        return _converted(self.name + ".toml", self._toml(), True, False)

    def write(self, path):
        """Writes the deck to path: keywords when it ends in .toml, cards otherwise."""
        path = os.fspath(path)
        text = self.to_keywords() if path.endswith(".toml") else self.to_cards()
        with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="\n") as f:
            f.write(text)

    def __repr__(self):
        return f"<pyrald deck {self.name!r}: {len(self.cases)} cases>"
