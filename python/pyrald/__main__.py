"""python3 -m pyrald optimize|match DIR ... DECK: the design study and the
history match for batch systems, a thin front to pyrald.optimize and
pyrald.match that writes what they find into DIR. Exit status 0, or 2 with
the program's message when the deck or the request is refused."""

import argparse
import json
import os
import sys
import warnings

from . import PyraldError, match, optimize
from ._model import Model

TABLES = ("pattern", "project", "cashflow", "summary")


def _range(text, open_ends=False):
    """NAME=LO:HI as (NAME, (LO, HI)); with open_ends, an empty side is None."""
    name, sep, spread = text.partition("=")
    low, colon, high = spread.partition(":")
    if not name or not sep or not colon:
        raise argparse.ArgumentTypeError(f"'{text}': expected NAME=LO:HI")
    try:
        ends = tuple(None if (open_ends and not v) else float(v) for v in (low, high))
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}': LO and HI are numbers") from None
    return name, ends


def _pair(text):
    name, sep, value = text.partition("=")
    try:
        return name, float(value)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}': expected SERIES=WEIGHT") from None


def _parser():
    p = argparse.ArgumentParser(prog="python3 -m pyrald", description=__doc__.split("\n\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    for name, help_text in (("optimize", "the design that maximises a figure"),
                            ("match", "the inputs that reproduce observed series")):
        c = sub.add_parser(name, help=help_text)
        c.add_argument("dir", metavar="DIR", help="where the results go (created when missing)")
        c.add_argument("deck", metavar="DECK")
        c.add_argument("--vary", metavar="NAME=LO:HI", type=_range, action="append", required=True)
        c.add_argument("--case", type=int, default=1)
        c.add_argument("--force", action="store_true", help="replace the results already in DIR")
    o = sub.choices["optimize"]
    o.add_argument("--objective", default="npv10")
    o.add_argument("--minimize", action="store_true")
    o.add_argument("--constraint", metavar="FIGURE=LO:HI", type=lambda t: _range(t, True), action="append",
                   default=[])
    o.add_argument("--integer", metavar="NAME", action="append", help="an input kept whole (default: the counts)")
    o.add_argument("--method", default="differential_evolution")
    o.add_argument("--seed", type=int)
    o.add_argument("--maxiter", type=int)
    m = sub.choices["match"]
    m.add_argument("--observed", metavar="FILE.csv", required=True)
    m.add_argument("--weight", metavar="SERIES=W", type=_pair, action="append", default=[])
    return p


class _Results:
    """The files of one study in DIR: refused when there unless forced, each
    written under a temporary name and renamed once complete."""

    def __init__(self, directory, names, force):
        self.directory = directory
        os.makedirs(directory, exist_ok=True)
        there = [n for n in names if os.path.exists(os.path.join(directory, n))]
        if there and not force:
            raise PyraldError({"status": 2, "error": (f"pyrald: {os.path.join(directory, there[0])}: exists "
                                                      "(--force replaces it)\n").encode(), "file": b"", "record": 0,
                               "problem": b"", "text": b"", "warnings": b""})

    def write(self, name, data):
        path = os.path.join(self.directory, name)
        temporary = os.path.join(self.directory, f".{name}.part")
        with open(temporary, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)
        os.replace(temporary, path)

    def run(self, evaluation):
        for t in TABLES:
            self.write(f"{t}.csv", evaluation._run.csv(t))


def _json(value):
    """JSON of the results: a real that is not finite as the CSV tables write
    it ("NaN", "inf", "-inf"), for JSON has no such numbers."""

    def plain(v):
        if isinstance(v, float) and v != v:
            return "NaN"
        if isinstance(v, float) and v in (float("inf"), float("-inf")):
            return "inf" if v > 0 else "-inf"
        if isinstance(v, dict):
            return {k: plain(x) for k, x in v.items()}
        return v

    return json.dumps(plain(value), indent=1, allow_nan=False) + "\n"


def _optimize(args):
    out = _Results(args.dir, ("history.csv", "best.json") + tuple(f"{t}.csv" for t in TABLES), args.force)
    options = {} if args.maxiter is None else {"maxiter": args.maxiter}
    o = optimize(Model(args.deck, args.case), vary=dict(args.vary), objective=args.objective,
                 maximize=not args.minimize, constraints=dict(args.constraint), method=args.method, seed=args.seed,
                 integers=args.integer, **options)
    out.write("history.csv", o.history.to_csv(index=False, lineterminator="\r\n"))
    out.write("best.json", _json({"inputs": o.inputs, "objective": o.objective, "evaluations": o.evaluations,
                                  "figures": o.figures}))
    out.run(o.evaluation)
    shown = " ".join(f"{k}={v:g}" for k, v in o.inputs.items())
    return f"pyrald: optimize: {o.evaluations} evaluations, best {args.objective} {o.objective:g} at {shown}: " \
           f"written to {args.dir}"


def _match(args):
    import pandas as pd

    out = _Results(args.dir, ("fit.json", "residuals.csv", "match.svg") + tuple(f"{t}.csv" for t in TABLES),
                   args.force)
    m = match(Model(args.deck, args.case), pd.read_csv(args.observed), vary=dict(args.vary),
              weights=dict(args.weight) or None)
    out.write("fit.json", _json({"inputs": m.inputs, "standard_errors": m.standard_errors,
                                 "correlation": m.correlation.to_dict(), "evaluations": int(m.result.nfev)}))
    out.write("residuals.csv", m.residuals.to_csv(index=False, lineterminator="\r\n"))
    out.write("match.svg", m.svg)
    out.run(m.evaluation)
    shown = " ".join(f"{k}={v:.6g}±{m.standard_errors[k]:.2g}" for k, v in m.inputs.items())
    return f"pyrald: match: {shown}: written to {args.dir}"


def main(argv=None):
    args = _parser().parse_args(argv)
    try:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always", category=UserWarning)
            line = (_optimize if args.command == "optimize" else _match)(args)
        for w in caught:
            print(w.message, file=sys.stderr)
    except PyraldError as e:
        print(e.report, end="", file=sys.stderr)
        return e.status
    print(line)
    return 1 if caught else 0


if __name__ == "__main__":
    sys.exit(main())
