// The Python module's core, pyrald._core: runs, sweeps and merges of the C++
// program (the GIL released while they run) and the reading of the CSV
// tables they write into numpy arrays, every real read as the float the
// program wrote. The package's Python files build the user's interface on it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "csv_columns.h"
#include "embed/embedded_monte_carlo.h"
#include "embed/embedded_run.h"
#include "deck_tools/explain.h"

namespace py = pybind11;
using namespace pyrald;

namespace {

DeckSource deck_source(const std::string& name, const std::optional<py::bytes>& text) {
  DeckSource d;
  d.name = name;
  if (text) d.text = std::string(*text);
  return d;
}

py::dict outcome_dict(const EmbeddedOutcome& o) {
  py::dict d;
  d["status"] = o.status;
  d["warnings"] = py::bytes(o.warnings);
  d["error"] = py::bytes(o.error);
  d["file"] = py::bytes(o.problem.file);
  d["record"] = o.problem.record;
  d["problem"] = py::bytes(o.problem.problem);
  d["text"] = py::bytes(o.problem.text);
  d["message"] = py::bytes(o.message);
  return d;
}

py::object column_array(CsvColumn& c) {
  switch (c.kind) {
    case CsvColumn::Kind::Boolean: return py::array_t<bool>(static_cast<py::ssize_t>(c.flags.size()),
                                                             reinterpret_cast<const bool*>(c.flags.data()));
    case CsvColumn::Kind::Integer: return py::array_t<long long>(static_cast<py::ssize_t>(c.integers.size()),
                                                                  c.integers.data());
    case CsvColumn::Kind::Real: return py::array_t<float>(static_cast<py::ssize_t>(c.reals.size()), c.reals.data());
    case CsvColumn::Kind::Text: break;
  }
  py::list texts;
  for (const std::string& s : c.texts) texts.append(py::str(s));
  return texts;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of pyrald: runs, sweeps, merges and the CSV tables.";

  m.def(
      "run",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::string& report,
         const std::string& plot, const std::string& csv_dir, const std::string& svg_dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        EmbeddedOutcome o;
        {
          py::gil_scoped_release unlocked;
          o = run_embedded(deck, {report, plot, csv_dir, svg_dir, force});
        }
        return outcome_dict(o);
      },
      py::arg("name"), py::arg("text"), py::arg("report"), py::arg("plot"), py::arg("csv_dir"),
      py::arg("svg_dir"), py::arg("force") = false);

  m.def(
      "sweep",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::vector<std::string>& vary,
         int jobs, int index, int count, const std::string& dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        EmbeddedOutcome o;
        std::string part;
        const bool as_part = dir.empty();
        {
          py::gil_scoped_release unlocked;
          o = sweep_embedded(deck, vary, jobs, SweepShard{index, count}, dir, as_part ? &part : nullptr, force);
        }
        py::dict d = outcome_dict(o);
        d["part"] = py::bytes(part);
        return d;
      },
      py::arg("name"), py::arg("text"), py::arg("vary"), py::arg("jobs"), py::arg("index"), py::arg("count"),
      py::arg("dir"), py::arg("force") = false);

  m.def(
      "merge",
      [](const std::vector<std::pair<std::string, py::bytes>>& given, const std::string& dir, bool force) {
        std::vector<std::pair<std::string, std::string>> parts;
        for (const auto& [name, bytes] : given) parts.emplace_back(name, std::string(bytes));
        EmbeddedOutcome o;
        {
          py::gil_scoped_release unlocked;
          o = merge_embedded(parts, dir, force);
        }
        return outcome_dict(o);
      },
      py::arg("parts"), py::arg("dir"), py::arg("force") = false);

  m.def(
      "monte_carlo",
      [](const std::string& deck, long long samples, uint64_t seed, const std::vector<std::string>& dists, int jobs,
         int index, int count, const std::string& dir, bool force) {
        MonteCarloRequest request{deck, samples, seed, dists, jobs, SweepShard{index, count}};
        EmbeddedOutcome o;
        std::string part;
        const bool as_part = dir.empty();
        {
          py::gil_scoped_release unlocked;
          o = monte_carlo_embedded(request, dir, as_part ? &part : nullptr, force);
        }
        py::dict d = outcome_dict(o);
        d["part"] = py::bytes(part);
        return d;
      },
      py::arg("deck"), py::arg("samples"), py::arg("seed"), py::arg("dists"), py::arg("jobs"), py::arg("index"),
      py::arg("count"), py::arg("dir"), py::arg("force") = false);

  m.def(
      "merge_monte_carlo",
      [](const std::vector<std::pair<std::string, py::bytes>>& given, const std::string& dir, bool force) {
        std::vector<std::pair<std::string, std::string>> parts;
        for (const auto& [name, bytes] : given) parts.emplace_back(name, std::string(bytes));
        EmbeddedOutcome o;
        {
          py::gil_scoped_release unlocked;
          o = merge_monte_carlo_embedded(parts, dir, force);
        }
        return outcome_dict(o);
      },
      py::arg("parts"), py::arg("dir"), py::arg("force") = false);

  m.def(
      "explain",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::string& csv_dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        ExplainOutcome o;
        std::string listing;
        {
          py::gil_scoped_release unlocked;
          char* buffer = nullptr;
          std::size_t size = 0;
          std::FILE* out = open_memstream(&buffer, &size);
          if (!out) {
            o.status = 3;
            o.error = "pyrald: internal error: no memory stream for the listing\n";
          } else {
            o = explain_deck_embedded(deck.name, deck.text ? &*deck.text : nullptr, csv_dir, force, out);
            std::fclose(out);
            listing.assign(buffer, size);
          }
          std::free(buffer);
        }
        py::dict d;
        d["status"] = o.status;
        d["listing"] = py::bytes(listing);
        d["warnings"] = py::bytes("");
        d["error"] = py::bytes(o.error);
        d["file"] = py::bytes(o.problem.file);
        d["record"] = o.problem.record;
        d["problem"] = py::bytes(o.problem.problem);
        d["text"] = py::bytes(o.problem.text);
        py::dict stop;
        stop["status"] = o.stopped.empty() ? 0 : 2;
        stop["error"] = py::bytes(o.stopped);
        stop["file"] = py::bytes(o.stop.file);
        stop["record"] = o.stop.record;
        stop["problem"] = py::bytes(o.stop.problem);
        stop["text"] = py::bytes(o.stop.text);
        d["stopped"] = stop;
        return d;
      },
      py::arg("name"), py::arg("text"), py::arg("csv_dir"), py::arg("force"));

  m.def(
      "read_csv",
      [](const std::string& path) {
        std::vector<CsvColumn> columns;
        std::string error;
        bool ok;
        {
          py::gil_scoped_release unlocked;
          ok = read_csv_columns(path, columns, error);
        }
        if (!ok) throw std::runtime_error(error);
        py::list names, arrays;
        for (CsvColumn& c : columns) {
          names.append(py::str(c.name));
          arrays.append(column_array(c));
        }
        return py::make_tuple(names, arrays);
      },
      py::arg("path"));
}
