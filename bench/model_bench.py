"""Evaluations per second from Python: pyrald.run of a deck's first case
(its files written and read back) beside pyrald.Model.evaluate of the same case in
memory (with and without the yearly arrays) and Model.evaluate_many on one
thread and on every core. Prints its figures; times nothing it checks.

    PYTHONPATH=build/python /usr/bin/python3 bench/model_bench.py [DECK]
"""

import os
import sys
import time
import warnings

import numpy as np

import pyrald

HERE = os.path.dirname(os.path.abspath(__file__))


def per_second(call, at_least=1.0):
    """Calls a second's worth (at least 3 times); calls per second."""
    n, started = 0, time.perf_counter()
    while n < 3 or time.perf_counter() - started < at_least:
        call()
        n += 1
    return n / (time.perf_counter() - started)


def main():
    deck = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "examples", "plots.dat")
    warnings.simplefilter("ignore", pyrald.DeckWarning)
    text = open(deck, "rb").read().split(b"\nEND")[0] + b"\nEND\n"  # the first case alone
    model = pyrald.Model(text)
    perm = iter(np.tile(np.linspace(200.0, 800.0, 97), 100000))
    rows = {"PERM": np.linspace(200.0, 800.0, 20000)}
    figures = [
        ("pyrald.run of the case (files)", per_second(lambda: pyrald.run(text)), 1),
        ("Model.evaluate, yearly arrays", per_second(lambda: model.evaluate(PERM=next(perm))), 1),
        ("Model.evaluate(yearly=False)", per_second(lambda: model.evaluate(PERM=next(perm), yearly=False)), 1),
        ("Model.evaluate_many, 1 thread", per_second(lambda: model.evaluate_many(rows, jobs=1)), len(rows["PERM"])),
        (f"Model.evaluate_many, {os.cpu_count()} threads", per_second(lambda: model.evaluate_many(rows)),
         len(rows["PERM"])),
    ]
    print(f"{os.path.basename(deck)}, its first case:")
    base = figures[0][1]
    for name, calls, runs in figures:
        rate = calls * runs
        print(f"  {name:<38} {rate:>10.0f} evaluations/s  {1e6 / rate:>9.1f} us each  {rate / base:>7.1f}x")


if __name__ == "__main__":
    main()
