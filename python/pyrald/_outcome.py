"""What the decks given to the module are, and how the program's warnings and
errors reach Python: warnings as DeckWarning, a run stopped by an error as a
PyraldError, each with the deck record it names."""

import os
import re
import warnings

from . import _core

_RECORD = re.compile(rb"record (\d+)")
DECK_TEXT_NAME = "<deck text>"


def _text(b):
    # The program's bytes as text, losslessly (a deck's own bytes come back as they were).
    return b.decode("utf-8", "surrogateescape")


class PyraldError(RuntimeError):
    """A run, sweep or merge stopped by an error, as the command line reports
    it. status: the command line's exit status (2 an error, 3 internal);
    file and record: where (record 0 or None: the file as a whole); problem
    and text: what, and the offending text."""

    def __init__(self, outcome):
        self.report = _text(outcome["error"])
        super().__init__(self.report.rstrip("\n"))
        self.status = outcome["status"]
        self.file = _text(outcome["file"]) or None
        self.record = outcome["record"] or None
        self.problem = _text(outcome["problem"]) or None
        self.text = _text(outcome["text"]) or None


class DeckWarning(UserWarning):
    """A warning of the run about its deck (records not run, text beyond
    column 80); record: the deck record it names, when it names one."""

    def __init__(self, line):
        super().__init__(_text(line))
        m = _RECORD.search(line)
        self.record = int(m.group(1)) if m else None
        self.line = _text(line)


def deck_source(deck):
    """(name, text): a path names a file (text None); a str or bytes holding a
    line end is the deck's text itself (a str is taken as UTF-8); a Deck
    gives its card form."""
    if callable(getattr(deck, "to_cards", None)):  # a pyrald.Deck
        return DECK_TEXT_NAME, deck.to_cards().encode("utf-8", "surrogateescape")
    if isinstance(deck, bytes):
        return DECK_TEXT_NAME, deck
    if isinstance(deck, str) and ("\n" in deck or "\r" in deck):
        return DECK_TEXT_NAME, deck.encode("utf-8", "surrogateescape")
    return os.fspath(deck), None


def deck_bytes(deck):
    """(name, bytes) of a deck, read here when it is a file: for workers that
    may not see this machine's files."""
    name, text = deck_source(deck)
    if text is None:
        with open(name, "rb") as f:
            text = f.read()
    return name, text


def settle(outcome, stacklevel=3):
    """Issues the outcome's warnings, then raises its error, if any; returns
    the warning lines."""
    lines = []
    for line in outcome["warnings"].split(b"\n"):
        if line.startswith(b"  ") and lines:  # a further line of the same warning (a name given in full)
            lines[-1] += b"\n" + line
        elif line:
            lines.append(line)
    for line in lines:
        warnings.warn(DeckWarning(line), stacklevel=stacklevel)
    if outcome["status"] >= 2:
        raise PyraldError(outcome)
    return [_text(l) for l in lines]


def refusal(message):
    """The outcome of a call refused before it ran, as the command line ends
    it (status 2): for PyraldError."""
    return {"status": 2, "error": b"pyrald: " + message.encode("utf-8", "surrogateescape") + b"\n", "file": b"",
            "record": 0, "problem": b"", "text": b"", "warnings": b""}


def whole_number(name, value):
    """value (samples, jobs or seed) as an int, checked as the command line
    checks --samples, --jobs and --seed: a float (even 3.0), a bool, a
    negative number or one beyond the limits raises PyraldError with the
    command line's message."""
    error = _core.whole_number_error(name, value)
    if error:
        raise PyraldError(refusal(error))
    return int(value)


def jobs_count(jobs, default=0):
    """jobs checked; None gives default (0: one per core)."""
    return default if jobs is None else whole_number("jobs", jobs)
