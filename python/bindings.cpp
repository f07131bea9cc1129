// The Python module's core, pyrald._core: runs, sweeps and merges of the C++
// program (each on a thread of its own, the GIL released, Ctrl-C stopping
// it), the check of the whole numbers a user gives, and the reading of the
// CSV tables they write into numpy arrays, every real read as the float the
// program wrote. The package's Python files build the user's interface on it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "csv_columns.h"
#include "deck_tools/explain.h"
#include "embed/embedded_monte_carlo.h"
#include "embed/embedded_run.h"
#include "interruptible_call.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "run/exit_status.h"
#include "run/whole_numbers.h"
#include "studies/part_files.h"

namespace py = pybind11;
using namespace pyrald;
using pyrald_python::call_interruptibly;

namespace {

using PartBytes = std::vector<std::pair<std::string, std::string>>;

DeckSource deck_source(const std::string& name, const std::optional<py::bytes>& text) {
  DeckSource d;
  d.name = name;
  if (text) d.text = std::string(*text);
  return d;
}

PartBytes part_bytes(const std::vector<std::pair<std::string, py::bytes>>& given) {
  PartBytes parts;
  for (const auto& [name, bytes] : given) parts.emplace_back(name, std::string(bytes));
  return parts;
}

void put_problem(py::dict& d, const Problem& p) {
  d["file"] = py::bytes(p.file);
  d["record"] = p.record;
  d["problem"] = py::bytes(p.problem);
  d["text"] = py::bytes(p.text);
}

py::dict outcome_dict(const EmbeddedOutcome& o) {
  py::dict d;
  d["status"] = o.status;
  d["warnings"] = py::bytes(o.warnings);
  d["error"] = py::bytes(o.error);
  put_problem(d, o.problem);
  d["message"] = py::bytes(o.message);
  return d;
}

// --- whole numbers ----------------------------------------------------------

struct WholeNumberArgument {
  const char* name;    // the Python argument
  const char* option;  // the command line's option, which the message names
  std::uint64_t min, max;
};

constexpr WholeNumberArgument kWholeNumbers[] = {
    {"samples", "--samples", 1, kMaxSamples},
    {"jobs", "--jobs", 1, kMaxJobs},
    {"seed", "--seed", 0, kMaxSeed},
};

// Empty when value is a whole number within the argument's limits, else the
// command line's message. An int (or what stands for one, as numpy's
// integers do) is checked as its decimal text, so that a seed up to 2^64 - 1
// is read whole; anything else (a float, even 3.0, a bool, a string) is
// refused showing its repr, which never reads as a number.
std::string whole_number_error(const std::string& name, py::handle value) {
  const WholeNumberArgument* a = nullptr;
  for (const WholeNumberArgument& w : kWholeNumbers)
    if (name == w.name) a = &w;
  if (!a) throw std::invalid_argument("no whole-number argument " + name);
  std::string text;
  if (!py::isinstance<py::bool_>(value) && PyIndex_Check(value.ptr())) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    text = py::str(index);
  } else {
    text = py::repr(value);
  }
  std::uint64_t read = 0;
  return read_whole_number(a->option, text, a->min, a->max, read);
}

// --- runs and explain -------------------------------------------------------

// The directory a run's files go to, made as an export's directory is made:
// a failure is the outcome's error.
py::dict make_output_directory(const std::string& dir) {
  EmbeddedOutcome out;
  try {
    OutputFiles files;
    files.make_directory(dir, "output directory");
  } catch (const FatalError& e) {
    out.status = kExitFatal;
    out.error = e.what();
    out.problem = e.parts();
  }
  return outcome_dict(out);
}

void def_run(py::module_& m) {
  m.def(
      "run",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::string& report,
         const std::string& plot, const std::string& csv_dir, const std::string& svg_dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        const EmbeddedRunFiles files{report, plot, csv_dir, svg_dir, force};
        return outcome_dict(call_interruptibly([&] { return run_embedded(deck, files); }));
      },
      py::arg("name"), py::arg("text"), py::arg("report"), py::arg("plot"), py::arg("csv_dir"),
      py::arg("svg_dir"), py::arg("force") = false);
  m.def("make_output_directory", &make_output_directory, py::arg("dir"));
}

// The listing goes to a memory stream while the deck is explained.
ExplainOutcome explain_into(const DeckSource& deck, const std::string& csv_dir, bool force, std::string& listing) {
  ExplainOutcome o;
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (!out) {
    o.status = kExitInternal;
    o.error = "pyrald: internal error: no memory stream for the listing\n";
    return o;
  }
  o = explain_deck_embedded(deck.name, deck.text ? &*deck.text : nullptr, csv_dir, force, out);
  std::fclose(out);
  listing.assign(buffer, size);
  std::free(buffer);
  return o;
}

void def_explain(py::module_& m) {
  m.def(
      "explain",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::string& csv_dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        std::string listing;
        const ExplainOutcome o = call_interruptibly([&] { return explain_into(deck, csv_dir, force, listing); });
        py::dict d;
        d["status"] = o.status;
        d["listing"] = py::bytes(listing);
        d["problems"] = py::bytes(o.problems);
        d["warnings"] = py::bytes("");
        d["error"] = py::bytes(o.error);
        put_problem(d, o.problem);
        py::dict stop;
        stop["status"] = o.stopped.empty() ? 0 : kExitFatal;
        stop["error"] = py::bytes(o.stopped);
        put_problem(stop, o.stop);
        d["stopped"] = stop;
        return d;
      },
      py::arg("name"), py::arg("text"), py::arg("csv_dir"), py::arg("force"));
}

// --- sweeps, Monte Carlo runs and merges ------------------------------------

void def_sweep(py::module_& m) {
  m.def(
      "sweep",
      [](const std::string& name, const std::optional<py::bytes>& text, const std::vector<std::string>& vary,
         int jobs, int index, int count, const std::string& dir, bool force) {
        const DeckSource deck = deck_source(name, text);
        std::string part;
        std::string* into = dir.empty() ? &part : nullptr;
        py::dict d = outcome_dict(call_interruptibly(
            [&] { return sweep_embedded(deck, vary, jobs, SweepShard{index, count}, dir, into, force); }));
        d["part"] = py::bytes(part);
        return d;
      },
      py::arg("name"), py::arg("text"), py::arg("vary"), py::arg("jobs"), py::arg("index"), py::arg("count"),
      py::arg("dir"), py::arg("force") = false);
}

void def_monte_carlo(py::module_& m) {
  m.def(
      "monte_carlo",
      [](const std::string& deck, long long samples, std::uint64_t seed, const std::vector<std::string>& dists,
         int jobs, int index, int count, const std::string& dir, bool force) {
        const MonteCarloRequest request{deck, samples, seed, dists, jobs, SweepShard{index, count}};
        std::string part;
        std::string* into = dir.empty() ? &part : nullptr;
        py::dict d =
            outcome_dict(call_interruptibly([&] { return monte_carlo_embedded(request, dir, into, force); }));
        d["part"] = py::bytes(part);
        return d;
      },
      py::arg("deck"), py::arg("samples"), py::arg("seed"), py::arg("dists"), py::arg("jobs"), py::arg("index"),
      py::arg("count"), py::arg("dir"), py::arg("force") = false);
}

// --merge OUT_DIR PART_DIR...: the part files found in the directories, of
// one kind, joined into out_dir; outcome["kind"] says which ("sweep",
// "monte_carlo", "" when the parts were not found).
EmbeddedOutcome merge_directories(const std::vector<std::string>& dirs, const std::string& out_dir, bool force,
                                  std::string& kind) {
  PartBytes sweeps, samples;
  if (dirs.empty()) {
    EmbeddedOutcome out;
    out.status = kExitFatal;
    out.error = "pyrald: --merge DIR needs the directories of the parts\n";
    return out;
  }
  try {
    sweeps = read_part_files(dirs, "sweep-part");
    samples = read_part_files(dirs, "monte-carlo-part");
    if (sweeps.empty() && samples.empty())
      fail(dirs.front(), 0, "no part files (sweep-part-I-of-N.csv, monte-carlo-part-I-of-N.csv)", {},
           "part directory");
    if (!sweeps.empty() && !samples.empty())
      fail(dirs.front(), 0, "parts of a sweep and of a Monte Carlo run: merge them one at a time", {},
           "part directory");
  } catch (const FatalError& e) {
    EmbeddedOutcome out;
    out.status = kExitFatal;
    out.error = e.what();
    out.problem = e.parts();
    return out;
  }
  kind = sweeps.empty() ? "monte_carlo" : "sweep";
  return sweeps.empty() ? merge_monte_carlo_embedded(samples, out_dir, force)
                        : merge_embedded(sweeps, out_dir, force);
}

void def_merges(py::module_& m) {
  m.def(
      "merge_directories",
      [](const std::vector<std::string>& dirs, const std::string& out_dir, bool force) {
        std::string kind;
        py::dict d =
            outcome_dict(call_interruptibly([&] { return merge_directories(dirs, out_dir, force, kind); }));
        d["kind"] = kind;
        return d;
      },
      py::arg("dirs"), py::arg("out_dir"), py::arg("force") = false);
  // The parts of a study spread over a cluster, as text come back from its workers.
  m.def(
      "merge",
      [](const std::vector<std::pair<std::string, py::bytes>>& given, const std::string& dir, bool force) {
        const PartBytes parts = part_bytes(given);
        return outcome_dict(call_interruptibly([&] { return merge_embedded(parts, dir, force); }));
      },
      py::arg("parts"), py::arg("dir"), py::arg("force") = false);
  m.def(
      "merge_monte_carlo",
      [](const std::vector<std::pair<std::string, py::bytes>>& given, const std::string& dir, bool force) {
        const PartBytes parts = part_bytes(given);
        return outcome_dict(call_interruptibly([&] { return merge_monte_carlo_embedded(parts, dir, force); }));
      },
      py::arg("parts"), py::arg("dir"), py::arg("force") = false);
}

// --- the CSV tables ---------------------------------------------------------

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

void def_read_csv(py::module_& m) {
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

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of pyrald: runs, sweeps, merges and the CSV tables.";
  m.attr("__version__") = PYRALD_VERSION;
  m.def("whole_number_error", &whole_number_error, py::arg("name"), py::arg("value"));
  def_run(m);
  def_explain(m);
  def_sweep(m);
  def_monte_carlo(m);
  def_merges(m);
  def_read_csv(m);
}
