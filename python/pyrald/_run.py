"""pyrald.run: one run of a deck, its files kept in a directory and read when
asked for, so that a deck of any length is run in flat memory."""

import os

from . import _core
from ._directories import output_directory, removed_with
from ._outcome import _text, deck_source, settle
from ._study import read_manifest
from ._tables import read_table, rows_of_case

TABLES = ("pattern", "project", "cashflow", "summary")
WORKBOOK = "results.xlsx"  # run(xlsx=True)


class Case:
    """One case of a run: its number in the deck, its title and its tables."""

    def __init__(self, run, number, title):
        self._run, self.number, self.title = run, number, title

    def table(self, name):
        return rows_of_case(self._run.table(name), self.number)

    pattern = property(lambda self: self.table("pattern"), doc="pattern.csv rows of the case")
    project = property(lambda self: self.table("project"), doc="project.csv rows of the case")
    cashflow = property(lambda self: self.table("cashflow"), doc="cashflow.csv rows of the case")
    summary = property(lambda self: self.table("summary"), doc="the summary.csv row of the case")

    def __repr__(self):
        return f"<pyrald case {self.number}: {self.title!r}>"


class Run:
    """A finished run. report and plot: the report and the plot file as text
    (report_bytes, plot_bytes: as bytes); tables: the four CSV tables, whole;
    cases: each case with its own rows; svg: the SVG plot files when asked
    for; status and warnings: as the command line ends. The files are in
    `directory` (report.txt, plot.txt, csv/, svg/)."""

    def __init__(self, directory, status, warnings, keep):
        self.directory, self.status, self.warnings = directory, status, warnings
        self._tables = {}
        self._keep = keep

    def _path(self, *parts):
        return os.path.join(self.directory, *parts)

    def _read(self, name):
        try:
            with open(self._path(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    report_bytes = property(lambda self: self._read("report.txt"))
    plot_bytes = property(lambda self: self._read("plot.txt"), doc="b'' when no case plots")
    report = property(lambda self: _text(self.report_bytes))
    plot = property(lambda self: _text(self.plot_bytes))

    def table(self, name):
        """One of the CSV tables (pattern, project, cashflow, summary), every case."""
        if name not in TABLES:
            raise KeyError(f"no table {name!r}: the tables are {', '.join(TABLES)}")
        if name not in self._tables:
            self._tables[name] = read_table(self._path("csv", name + ".csv"))
        return self._tables[name]

    @property
    def tables(self):
        return {name: self.table(name) for name in TABLES}

    @property
    def cases(self):
        s = self.table("summary")
        return [Case(self, int(n), str(t)) for n, t in zip(s["case"], s["title"])]

    @property
    def svg(self):
        """{file name: SVG text} of the SVG plot pages (run with svg=True)."""
        d = self._path("svg")
        if not os.path.isdir(d):
            return {}
        out = {}
        for name in sorted(os.listdir(d)):
            if name.endswith(".svg"):
                with open(os.path.join(d, name), encoding="utf-8") as f:
                    out[name] = f.read()
        return out

    @property
    def xlsx(self):
        """The path of the workbook (run with xlsx=True), or None."""
        path = self._path(WORKBOOK)
        return path if os.path.isfile(path) else None

    @property
    def manifest(self):
        """{"csv": ..., "svg": ...}: the run.json of each export directory, as
        dicts: the program, the deck and its SHA-256, the options and every
        file written with its size and SHA-256."""
        return {sub: read_manifest(self._path(sub)) for sub in ("csv", "svg")
                if os.path.isfile(self._path(sub, "run.json"))}

    def __repr__(self):
        return f"<pyrald run in {self.directory}: status {self.status}>"


UNITS = ("oilfield", "si")


def run(deck, out_dir=None, svg=False, force=False, xlsx=False, units="oilfield"):
    """Runs a deck as `pyrald --csv DIR/csv [--svg DIR/svg] [--xlsx DIR/results.xlsx] [--units UNITS]
    DECK DIR/report.txt DIR/plot.txt` does and returns the Run (its workbook's
    path: Run.xlsx). units: "oilfield" (the report's units) or "si", the units
    of the tables, the charts and the workbook, their column names carrying the
    unit (oil_rate_m3_d); the report and the plot file keep theirs. Any other
    value raises ValueError. deck: a path, or the deck's text
    (a str or bytes with line ends). out_dir: where the files go (it must not
    hold them yet, unless force: then they are replaced, as --force replaces
    them); by default a temporary directory removed with the Run, or at once
    when the run fails or is stopped (Ctrl-C raises KeyboardInterrupt).
    Warnings are issued as DeckWarning; an error raises PyraldError after them."""
    if units not in UNITS:
        raise ValueError(f"units: 'oilfield' or 'si', not {units!r}")
    name, text = deck_source(deck)
    with output_directory(out_dir, "pyrald-run-") as (directory, keep):
        if keep:
            settle(_core.make_output_directory(directory))
        outcome = _core.run(name, text, os.path.join(directory, "report.txt"), os.path.join(directory, "plot.txt"),
                            os.path.join(directory, "csv"), os.path.join(directory, "svg") if svg else "",
                            bool(force), os.path.join(directory, WORKBOOK) if xlsx else "", units)
        result = removed_with(Run(directory, outcome["status"], [], keep), directory, keep)
        result.warnings = settle(outcome)
    return result
