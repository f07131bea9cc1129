"""pyrald: the fire-flood project calculator from Python.

    run(deck)                          one run: report, plot file, CSV tables
    sweep(deck, vary={...}, jobs=...)  a sensitivity sweep (client=: on Dask)
    monte_carlo(deck, samples=..., seed=..., dist={...})
                                       a Monte Carlo run (client=: on Dask)
    explain(deck)                      the deck's values as read and as used
    merge(out_dir, *part_dirs)         joins parts done with --shard I/N
    read_table(path)                   a CSV table the program wrote
    Model(deck, case=1)                one case in memory: evaluate(**inputs)
    optimize(deck, vary={...}, objective="npv10")
                                       the best design (SciPy; client=: on Dask)
    match(deck, observed, vary={...})  a history match (least squares)
    Deck.read(path), Deck.parse(text)  a card or keyword deck, its fields by name

Results are the command line's files, byte for byte; warnings come as
DeckWarning, errors as PyraldError, both with the deck record."""

from ._core import __version__
from ._outcome import DeckWarning, PyraldError
from ._run import Case, Run, run
from ._monte_carlo import MonteCarlo, monte_carlo
from ._sweep import Sweep, sweep
from ._merge import merge
from ._explain import Explanation, explain
from ._tables import read_table
from ._model import Evaluation, Model
from ._optimize import Optimum, optimize
from ._match import Match, match
from ._deck import Deck, DeckCase

__all__ = ["__version__", "run", "sweep", "monte_carlo", "merge", "explain", "Explanation", "MonteCarlo", "read_table", "Run", "Case", "Sweep", "PyraldError", "DeckWarning", "Model", "Evaluation", "optimize", "Optimum", "match", "Match", "Deck", "DeckCase"]
