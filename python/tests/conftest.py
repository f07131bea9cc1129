"""Shared fixtures: the built program (PYRALD_BINARY), the source tree
(PYRALD_SOURCE_DIR) and a way to run the program as a user does, so that
every result of the module is compared with the command line's files."""

import os
import subprocess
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
    """{file name: bytes} of a directory."""
    return {f.name: f.read_bytes() for f in sorted(Path(directory).iterdir()) if f.is_file()}


@pytest.fixture
def examples():
    return EXAMPLES
