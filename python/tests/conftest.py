"""Shared fixtures: the built program (PYRALD_BINARY), the source tree
(PYRALD_SOURCE_DIR) and a way to run the program as a user does, so that
every result of the module is compared with the command line's files."""

import json
import os
import subprocess
import threading
import time
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("PYRALD_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BINARY = os.environ.get("PYRALD_BINARY", str(SOURCE / "build" / "pyrald"))
EXAMPLES = SOURCE / "examples"


def cli(*args, cwd=None, check=True):
    """Runs the program; returns the completed process (text output)."""
    p = subprocess.run([BINARY, *map(str, args)], cwd=cwd, capture_output=True, timeout=120)
    if check and p.returncode not in (0, 1):
        raise AssertionError(f"pyrald {' '.join(map(str, args))}: status {p.returncode}\n{p.stderr.decode()}")
    return p


def files_of(directory):
    """{file name: bytes} of a directory; its run.json as the files it lists,
    since the manifest's facts (the command line, the time) differ between
    runs that write the same files."""
    files = {f.name: f.read_bytes() for f in sorted(Path(directory).iterdir()) if f.is_file()}
    if "run.json" in files:
        files["run.json"] = json.loads(files["run.json"])["files"]
    return files


@pytest.fixture
def examples():
    return EXAMPLES


def counter_ticks_during(call):
    """Runs call() while a second Python thread counts; the counter's times
    within the call. With the interpreter lock held through the call the
    counter would stand still for all of it."""
    ticks, done = [], threading.Event()

    def count():
        while not done.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    counter = threading.Thread(target=count)
    counter.start()
    try:
        started = time.perf_counter()
        call()
        ended = time.perf_counter()
    finally:
        done.set()
        counter.join()
    return [t for t in ticks if started < t < ended], ended - started
