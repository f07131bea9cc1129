"""What a sweep and a Monte Carlo run share: the result with its directory,
message, warnings, status and charts, how one is finished from the core's
outcome, and the numbers of their ranges and distributions as the command
line reads them."""

import json
import os

from ._directories import removed_with
from ._outcome import _text, settle
from ._tables import read_table


class Study:
    """What a sweep and a Monte Carlo run share: the directory of their files,
    the line the command line prints (message), warnings, status and charts."""

    def __init__(self, directory, outcome, warnings, keep):
        self.directory, self.warnings, self._keep = directory, warnings, keep
        self.status = outcome["status"]
        self.message = _text(outcome["message"]).rstrip("\n")
        self._tables = {}

    def _read_table(self, name):
        if name not in self._tables:
            self._tables[name] = read_table(os.path.join(self.directory, name))
        return self._tables[name]

    def file_bytes(self, name):
        with open(os.path.join(self.directory, name), "rb") as f:
            return f.read()

    @property
    def charts(self):
        out = {}
        for name in sorted(os.listdir(self.directory)):
            if name.endswith(".svg"):
                with open(os.path.join(self.directory, name), encoding="utf-8") as f:
                    out[name] = f.read()
        return out

    @property
    def manifest(self):
        """The directory's run.json as a dict: the program, the deck and its
        SHA-256, the seed, the options (a merge's: its parts and their study)
        and every file written with its size and SHA-256."""
        return read_manifest(self.directory)

    def __repr__(self):
        return f"<pyrald {type(self).__name__} in {self.directory}: {self.message}>"


def read_manifest(directory):
    """The run.json of an output directory, as a dict."""
    with open(os.path.join(directory, "run.json"), encoding="utf-8") as f:
        return json.load(f)


def finish_study(kind, directory, keep, outcome, warnings_outcome=None):
    """The result of kind (Sweep, MonteCarlo) from the core's outcome: the
    warnings (of warnings_outcome when the parts ran elsewhere) issued, an
    error raised. Called within output_directory, which removes a temporary
    directory when this raises."""
    result = removed_with(kind(directory, outcome, [], keep), directory, keep)
    result.warnings = settle(warnings_outcome or outcome, stacklevel=4)
    if warnings_outcome is not None:
        settle(outcome, stacklevel=4)
    result.status = max(outcome["status"], (warnings_outcome or outcome)["status"])
    return result


def number_text(x):
    """A number of a range or a distribution as the deck reads a real."""
    if isinstance(x, bool):
        raise TypeError("a range is of numbers, not booleans")
    if isinstance(x, int):
        return str(x)
    return repr(float(x)).upper()  # 2.5E-05, as the deck reads a real
