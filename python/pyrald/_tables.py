"""The CSV tables the program writes, as pandas DataFrames (when pandas is
installed) or numpy record arrays: the columns and rows of the files, every
real the float32 the program wrote, yes/no and true/false columns as booleans, the counting
columns (case, entry, year, schedule_entries) as integers."""

import os

import numpy as np

from . import _core
from ._outcome import PyraldError, refusal

try:
    import pandas as _pandas
except ImportError:  # numpy record arrays then
    _pandas = None


def read_table(path, frame=None):
    """Reads one CSV file the program wrote. frame=True asks for a pandas
    DataFrame, False for a numpy record array, None for pandas when it is
    installed. A file that cannot be read raises PyraldError."""
    try:
        names, columns = _core.read_csv(os.fspath(path))
    except RuntimeError as e:  # a file that cannot be read
        raise PyraldError(refusal(str(e))) from None
    arrays = [np.array(c, dtype=object) if isinstance(c, list) else c for c in columns]
    if frame is None:
        frame = _pandas is not None
    if frame:
        if _pandas is None:
            raise ImportError("pandas is not installed: ask for frame=False (numpy record arrays)")
        return _pandas.DataFrame({n: a for n, a in zip(names, arrays)}, columns=names)
    if not names:
        return np.rec.array(np.zeros(0, dtype=[]))
    return np.rec.fromarrays(arrays, names=names)


def rows_of_case(table, number):
    """The rows of one case (its `case` column) of a table from read_table."""
    selected = table[table["case"] == number]
    if _pandas is not None and isinstance(selected, _pandas.DataFrame):
        return selected.reset_index(drop=True)
    return selected
