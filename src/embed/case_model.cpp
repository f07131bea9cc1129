#include "embed/case_model.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "econ_analysis/econ_report.h"
#include "embed/embedded_failure.h"
#include "export/cashflow_table.h"
#include "export/pattern_table.h"
#include "export/project_table.h"
#include "export/summary_table.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "run/case_loop.h"
#include "run/deck_warnings.h"
#include "run/exit_status.h"
#include "studies/worker_pool.h"

namespace pyrald {
namespace {

// Thrown once the wanted case has run: the rest of the deck is not read.
struct CaseReached {};

std::unique_ptr<InputUnit> open_deck(const DeckSource& deck) {
  if (deck.text) return InputUnit::from_string(deck.name, *deck.text);
  return InputUnit::open_old(deck.name, "input deck");
}

// The standard measures as a plain --csv run has them by default, and the
// headers of the four tables, made once: the captured tables name their
// columns by views into these.
struct MeasureTables {
  explicit MeasureTables(UnitSystem u) : units(u) {}
  MeasureSettings settings;
  UnitSystem units;
  std::vector<std::string> summary_names = summary_csv_header(settings, units),
                           cashflow_names = cashflow_csv_header(settings, units),
                           pattern_names = pattern_csv_header(units), project_names = project_csv_header(units);
  std::vector<std::string_view> summary{summary_names.begin(), summary_names.end()},
      cashflow{cashflow_names.begin(), cashflow_names.end()}, pattern{pattern_names.begin(), pattern_names.end()},
      project{project_names.begin(), project_names.end()};
};

const MeasureTables& measure_tables(UnitSystem u) {
  static const MeasureTables oilfield(UnitSystem::oilfield), si(UnitSystem::si);
  return u == UnitSystem::si ? si : oilfield;
}

// The tables' rows of the case just run, made by the exports' own writers.
void capture_tables(ModelRun& out, const CaseIdentity& id, const RunState& st, bool yearly, UnitSystem u) {
  const MeasureTables& m = measure_tables(u);
  write_summary_row(*CsvFile::capture(out.summary, m.summary), id, st, m.settings, u);
  if (!yearly) return;
  write_pattern_rows(*CsvFile::capture(out.pattern, m.pattern), id, st, u);
  write_project_rows(*CsvFile::capture(out.project, m.project), id, st, u);
  write_cashflow_rows(*CsvFile::capture(out.cashflow, m.cashflow), id, st, m.settings, u);
}

// A run whose results hold NaN or Infinity ends with the plain run's warning
// of it.
void warn_of_non_finite(ModelRun& out, const CaseStart& start, long number) {
  DeckWarnings w;
  w.non_finite_results({0, static_cast<int>(number), start.first_record + 1});
  out.outcome.warnings = w.text(start.deck_name);
  out.outcome.status = kExitWarning;
}

// The case as run_case runs it, but for the plot page, which no figure
// reads (a quarter of a run's time goes to drawing it). The economic pages
// are written, to the discarding report: a NaN or Infinity they show makes
// the run's warning, as in a plain run.
std::optional<RunEnd> run_case_unplotted(RunState& st, CaseIdentity& id) {
  if (std::optional<RunEnd> end = run_case_pattern(st, id)) return end;
  if (st.cc.IECON <= 0) return std::nullopt;
  if (std::optional<RunEnd> end = run_case_analysis(st, id)) return end;
  id.economics = false;  // until its pages are written
  OUTE(st.writer, st.cc.LUOUT, st.econ, st.er);
  id.economics = true;
  return std::nullopt;
}

}  // namespace

EmbeddedOutcome CaseModel::load(const DeckSource& deck, long number, UnitSystem units) {
  EmbeddedOutcome out;
  number_ = number;
  units_ = units;
  auto st = std::make_unique<RunState>();
  give_silent_units(*st);
  DeckWarnings warnings;
  bool reached = false;
  long cases = 0;
  embedded_reporting(
      out,
      [&] {
        st->units.deck = open_deck(deck);
        st->units.scratch = ScratchFile::create();
        CarriedRecords before = carried(*st);
        try {
          run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState& s) {
            ++cases;
            if (id.number < number) {
              before = carried(s);
              return;
            }
            keep_case_start(start_, st->units.scratch, before);
            base_ = {};
            capture_tables(base_, id, s, true, units_);
            throw CaseReached{};
          });
        } catch (const CaseReached&) {
          reached = true;
        }
        st->units.scratch.close();
        st->units.deck->close();
        if (!reached)
          fail(st->units.deck->name(), 0,
               "has no case " + std::to_string(number) + " to model (it holds " +
                   std::to_string(cases) + ")");
      },
      [&](bool fatal) {
        if (fatal && st->units.deck) out.warnings = warnings.text(st->units.deck->name());
      });
  if (out.status == kExitNormal) end_with_warnings(out, warnings, st->units.deck->name());
  if (reached) give_back(std::move(st));
  return out;
}

bool CaseModel::name_inputs(const std::vector<std::string>& names, std::vector<SweptInput>& inputs,
                            std::string& error) {
  inputs.clear();
  for (const std::string& n : names) {
    SweptInput s;
    if (!parse_input_name(n, s, error)) return false;
    for (const SweptInput& p : inputs)
      if (p.label == s.label) {
        error = "'" + s.label + "' is given twice";
        return false;
      }
    inputs.push_back(std::move(s));
  }
  return true;
}

std::unique_ptr<RunState> CaseModel::take_state() const {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<RunState> st = std::move(idle_.back());
      idle_.pop_back();
      return st;
    }
  }
  auto st = std::make_unique<RunState>();
  give_silent_units(*st);
  return st;
}

void CaseModel::give_back(std::unique_ptr<RunState> st) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(st));
}

ModelRun CaseModel::evaluate(const std::vector<SweptInput>& inputs, std::span<const float> values,
                             bool yearly) const {
  ModelRun out;
  std::unique_ptr<RunState> st = take_state();
  bool reusable = true;
  embedded_reporting(
      out.outcome,
      [&] {
        RunState& s = *st;
        restore(s, start_.before);
        s.units.scratch.in = InputUnit::from_string(start_.deck_name, start_.records);
        s.units.scratch.in->set_origin(start_.deck_name, start_.first_record);
        InputOverride ov;
        for (std::size_t j = 0; j < inputs.size(); ++j)
          ov.changes.push_back({inputs[j].input->record, deck_input_field(*inputs[j].input, inputs[j].entry, s),
                                values[j], nullptr, nullptr, nullptr});
        s.input_override = &ov;
        OutputUnit& report = s.units.out(s.cc.LUOUT);
        const long non_finite_before = report.non_finite();
        CaseIdentity id;
        id.number = number_;
        const std::optional<RunEnd> end = run_case_unplotted(s, id);
        s.input_override = nullptr;
        // The base run reached the case's end, so its copy holds its records.
        if (end) throw std::logic_error("a case that ran to its end in the deck ended early");
        capture_tables(out, id, s, yearly, units_);
        if (report.non_finite() != non_finite_before) warn_of_non_finite(out, start_, number_);
      },
      // A state an exception left halfway is not run again.
      [&](bool) { reusable = false; });
  st->input_override = nullptr;
  if (reusable) give_back(std::move(st));
  return out;
}

std::vector<ModelRun> CaseModel::evaluate_many(const std::vector<SweptInput>& inputs, std::span<const float> values,
                                               bool yearly, int jobs) const {
  const std::size_t width = inputs.size();
  const std::size_t rows = width == 0 ? 0 : values.size() / width;
  std::vector<ModelRun> out(rows);
  unsigned threads = jobs > 0 ? static_cast<unsigned>(jobs) : std::thread::hardware_concurrency();
  threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(rows, 1)));
  std::atomic<std::size_t> next{0};
  auto work = [&](unsigned) {
    for (std::size_t r; (r = next.fetch_add(1)) < rows;) {
      if (const int signal = stop_signal()) {
        out[r].outcome.status = 128 + signal;
        out[r].outcome.error = "pyrald: stopped before this run\n";
        continue;
      }
      out[r] = evaluate(inputs, values.subspan(r * width, width), yearly);
    }
  };
  WorkerPool pool(threads > 1 ? threads : 0, work);
  if (pool.empty()) work(0);
  pool.join();
  return out;
}

}  // namespace pyrald
