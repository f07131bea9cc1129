// pyrald._core's sweeps, Monte Carlo runs and merges, each stopped by
// Ctrl-C, and the check of the whole numbers they take.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding_parts.h"
#include "embed/embedded_monte_carlo.h"
#include "embed/embedded_run.h"
#include "interruptible_call.h"
#include "io/fatal.h"
#include "run/exit_status.h"
#include "run/whole_numbers.h"
#include "studies/part_files.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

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
         int jobs, int index, int count, const std::string& dir, bool force,
         const std::vector<std::string>& correlations) {
        const MonteCarloRequest request{deck, samples, seed, dists, jobs, SweepShard{index, count}, correlations};
        std::string part;
        std::string* into = dir.empty() ? &part : nullptr;
        py::dict d =
            outcome_dict(call_interruptibly([&] { return monte_carlo_embedded(request, dir, into, force); }));
        d["part"] = py::bytes(part);
        return d;
      },
      py::arg("deck"), py::arg("samples"), py::arg("seed"), py::arg("dists"), py::arg("jobs"), py::arg("index"),
      py::arg("count"), py::arg("dir"), py::arg("force") = false,
      py::arg("correlations") = std::vector<std::string>());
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

}  // namespace

void def_studies(py::module_& m) {
  m.def("whole_number_error", &whole_number_error, py::arg("name"), py::arg("value"));
  def_sweep(m);
  def_monte_carlo(m);
  def_merges(m);
}

}  // namespace pyrald_python
