// pyrald._core's runs and explanations of a deck, each stopped by Ctrl-C.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding_parts.h"
#include "deck_tools/explain.h"
#include "embed/embedded_run.h"
#include "interruptible_call.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "run/exit_status.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

// The directory a run's files go to, made as an export's directory is made:
// a failure is the outcome's error.
py::dict make_output_directory(const std::string& dir) {
  // Stays as EmbeddedOutcome makes it when the directory can be had; only a FatalError fills it
  // in. Any other exception is not caught here and reaches Python as pybind11 translates it.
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
         const std::string& plot, const std::string& csv_dir, const std::string& svg_dir, bool force,
         const std::string& xlsx, const std::string& units) {
        const DeckSource deck = deck_source(name, text);
        // The braces fill EmbeddedRunFiles by position. The first four are all strings, so two of
        // them swapped would still compile and send one output to the other's path.
        EmbeddedRunFiles files{report, plot, csv_dir, svg_dir, force, xlsx};
        // Checked by the module before the call: a bad name never gets here.
        if (!parse_unit_system(units, files.units)) throw py::value_error("units must be 'oilfield' or 'si'");
        // A callback, so the inputs table is worked out when it is called, not here. It holds deck
        // by reference, so deck must outlive the call below.
        files.inputs = [&deck] { return explained_inputs(deck.name, deck.text ? &*deck.text : nullptr); };
        return outcome_dict(call_interruptibly([&] { return run_embedded(deck, files); }));
      },
      py::arg("name"), py::arg("text"), py::arg("report"), py::arg("plot"), py::arg("csv_dir"),
      py::arg("svg_dir"), py::arg("force") = false, py::arg("xlsx") = "", py::arg("units") = "oilfield");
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
  // Closing comes before the copy: buffer and size are sure to describe the whole listing only
  // after a flush or close. The buffer is then this function's to free.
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
        // Bytes, not str: a listing that is not valid UTF-8 still reaches Python unchanged.
        d["listing"] = py::bytes(listing);
        d["problems"] = py::bytes(o.problems);
        d["warnings"] = py::bytes("");
        d["error"] = py::bytes(o.error);
        put_problem(d, o.problem);
        py::dict stop;
        // A stop is told apart from the explanation's own status: this is 0 when o.stopped is
        // empty, else kExitFatal, while the outer status keeps o.status either way.
        stop["status"] = o.stopped.empty() ? 0 : kExitFatal;
        stop["error"] = py::bytes(o.stopped);
        put_problem(stop, o.stop);
        d["stopped"] = stop;
        return d;
      },
      py::arg("name"), py::arg("text"), py::arg("csv_dir"), py::arg("force"));
}

}  // namespace

void def_runs(py::module_& m) {
  def_run(m);
  def_explain(m);
}

}  // namespace pyrald_python
