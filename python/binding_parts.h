// What the parts of pyrald._core share: the outcome of a call of the core
// as the dict the package's Python files read (status, warnings, error and
// its parts, message), the deck as given, and the definitions of each part.
#pragma once
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_run.h"
#include "io/fatal.h"

namespace pyrald_python {

namespace py = pybind11;

using PartBytes = std::vector<std::pair<std::string, std::string>>;

pyrald::DeckSource deck_source(const std::string& name, const std::optional<py::bytes>& text);
PartBytes part_bytes(const std::vector<std::pair<std::string, py::bytes>>& given);
void put_problem(py::dict& d, const pyrald::Problem& p);
py::dict outcome_dict(const pyrald::EmbeddedOutcome& o);

// The module's functions, by what they do.
void def_runs(py::module_& m);     // run, explain, the output directory of a run
void def_studies(py::module_& m);  // sweep, monte_carlo, the merges, the whole numbers they take
void def_tables(py::module_& m);   // read_csv
void def_models(py::module_& m);   // the in-memory model of a case
void def_charts(py::module_& m);   // the chart of a history match
void def_decks(py::module_& m);    // a deck in its other form, the fields of the records

}  // namespace pyrald_python
