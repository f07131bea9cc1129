"""pyrald.explain: the annotated listing of a deck as `pyrald --explain
--csv DIR DECK` writes it, every value record of every case as read and as
used, and the same as the table inputs.csv."""

import os

from . import _core
from ._directories import output_directory, removed_with
from ._outcome import PyraldError, _text, deck_source
from ._tables import read_table


class Explanation:
    """A deck explained. text: the listing as `pyrald --explain` prints it
    (text_bytes: as bytes); inputs: inputs.csv as a table (case, record,
    field, unit, as_read, used, rule); status: the command line's exit
    status (0, or 2 when the deck check finds a problem); problems: with a
    status of 2, the deck check's listing of them, as the command line puts
    it on standard error. The file is in `directory`."""

    def __init__(self, directory, outcome, keep):
        self.directory, self.status, self._keep = directory, outcome["status"], keep
        self.text_bytes = outcome["listing"]
        self.problems = _text(outcome["problems"])
        self._inputs = None

    text = property(lambda self: _text(self.text_bytes))

    @property
    def inputs(self):
        if self._inputs is None:
            self._inputs = read_table(os.path.join(self.directory, "inputs.csv"))
        return self._inputs

    def __repr__(self):
        return f"<pyrald explanation in {self.directory}: status {self.status}>"


def explain(deck, out_dir=None, force=False):
    """Explains a deck as `pyrald --explain --csv DIR DECK` does and returns
    the Explanation. deck: a path, or the deck's text (a str or bytes with
    line ends). out_dir: where inputs.csv goes (it must not hold one yet,
    unless force); by default a temporary directory removed with the result.
    A failure of the listing (a deck that cannot be read, inputs.csv refused)
    raises PyraldError. A case stopped by an error of its deck is listed up to
    there, as on the command line, and the listing goes on with the next case
    (a malformed value is listed as null); then, with everything listed, the
    first error a run would stop at raises PyraldError as `run` would raise
    it, its `explanation` the Explanation. Ctrl-C raises KeyboardInterrupt."""
    name, text = deck_source(deck)
    with output_directory(out_dir, "pyrald-explain-") as (directory, keep):
        outcome = _core.explain(name, text, directory, bool(force))
        if outcome["status"] >= 2 and outcome["error"]:
            raise PyraldError(outcome)
        result = removed_with(Explanation(directory, outcome, keep), directory, keep)
    if outcome["stopped"]["status"]:
        error = PyraldError(outcome["stopped"])
        error.explanation = result
        raise error
    return result
