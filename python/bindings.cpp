// The Python module's core, pyrald._core: runs, sweeps and merges of the C++
// program (each on a thread of its own, the GIL released, Ctrl-C stopping
// it), the check of the whole numbers a user gives, and the reading of the
// CSV tables they write into numpy arrays. The package's Python files build
// the user's interface on it.
#include <pybind11/pybind11.h>

#include "binding_parts.h"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of pyrald: runs, sweeps, merges and the CSV tables.";
  m.attr("__version__") = PYRALD_VERSION;
  pyrald_python::def_runs(m);
  pyrald_python::def_studies(m);
  pyrald_python::def_tables(m);
  pyrald_python::def_models(m);
  pyrald_python::def_charts(m);
  pyrald_python::def_decks(m);
}
