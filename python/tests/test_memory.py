"""A run of 10,000 cases from Python keeps memory flat: its peak is that of a
run of 200 cases (the run streams its deck and files; the Run reads its files
when asked)."""

import subprocess
import sys

from conftest import EXAMPLES

PROBE = r"""
import resource, sys, pyrald
case = open(sys.argv[1]).read().split("END\n")[0] + "END\n"
run = pyrald.run(case * int(sys.argv[2]))
assert run.status == 0 and len(run.table("summary")) == int(sys.argv[2])
print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""


def peak_kib(cases):
    p = subprocess.run([sys.executable, "-c", PROBE, str(EXAMPLES / "reservoir.dat"), str(cases)],
                       capture_output=True, text=True, timeout=120, check=True)
    return int(p.stdout.split()[-1])


def test_ten_thousand_cases_in_flat_memory():
    small, large = peak_kib(200), peak_kib(10_000)
    # The deck text (3 MB) and the summary table (10,000 rows) are all that grows.
    assert large - small < 24 * 1024, (small, large)
