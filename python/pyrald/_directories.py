"""Where a call's files go: the directory the caller names, kept, or a
temporary one that goes with the call's result and is removed at once when
the call ends in any other way (PyraldError, KeyboardInterrupt, any other
exception), so that a stopped call never leaves its files behind."""

import contextlib
import os
import shutil
import tempfile
import weakref


def remove_tree(directory):
    shutil.rmtree(directory, ignore_errors=True)


@contextlib.contextmanager
def output_directory(out_dir, prefix):
    """Yields (directory, keep): out_dir as given (keep True), or a new
    temporary directory (keep False), removed when the block ends by an
    exception."""
    if out_dir is not None:
        yield os.fspath(out_dir), True
        return
    directory = tempfile.mkdtemp(prefix=prefix)
    try:
        yield directory, False
    except BaseException:
        remove_tree(directory)
        raise


def removed_with(result, directory, keep):
    """A temporary directory goes when its result goes; returns the result."""
    if not keep:
        weakref.finalize(result, remove_tree, directory)
    return result
