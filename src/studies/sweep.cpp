#include "studies/sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <chrono>

#include "studies/case_replay.h"
#include "run/deck_warnings.h"
#include "run/case_loop.h"
#include "run/exit_status.h"
#include "run/progress.h"
#include "run/run_failure.h"
#include "studies/sweep_plan.h"
#include "studies/shards.h"
#include "studies/worker_pool.h"
#include "export/case_columns.h"
#include "export/sweep_export.h"
#include "io/fatal.h"
#include "io/stop_signal.h"
#include "records/unused_inputs.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// One case of the deck as the base run met it.
using CaseSetup = CaseStart;

// Whether the case's deck held the record, rather than the record being
// passed at its place (a loan record without borrowing, price records when
// none follow, pre-project oil by year when it is not given by year). A
// capital schedule entry counts as held when the case has such records.
bool record_given(DeckRecord r, const RunState& st) {
  switch (r) {
    case DeckRecord::Loan: return st.econ.s.IBORRW != 0;
    case DeckRecord::PreProjectOilByYear: return st.econ.s.ISECDF == 1;
    case DeckRecord::OilPrice:
    case DeckRecord::FixedCost:
    case DeckRecord::VariableCost:
    case DeckRecord::DriverCost: return st.ecin.IPRCIN > 0;
    case DeckRecord::TangibleSchedule: return st.ecin.NTANG > 0;
    case DeckRecord::IntangibleSchedule: return st.ecin.NINTG > 0;
    default: return true;
  }
}

// Where the value a case goes on with lives after the checks: the field
// itself, but for the net pay, which the checks split over the burn zones
// (HNET keeps the whole).
const float* used_source(const SweptInput& input, RunState& st) {
  return input.label == "HNET" ? &st.HNET : nullptr;
}

// The value the computation took, in the deck's units: the field after the
// checks and adjustments (a temperature raised to 60, the oil price adjusted
// for gravity and state, a burn zone limit of 0.5 put at 150), but the net
// pay whole (see used_source) and the decline of the pre-project oil, read
// in percent and held as a fraction once checked, back in percent.
float value_taken(const SweptInput& input, float after_checks) {
  if (input.label != "SECDCL") return after_checks;
  // Back to percent, to the 4 decimals a float fraction holds of it.
  return static_cast<float>(ext_round((ext)after_checks * ext(1000000.0)) / ext(10000.0));
}

// The value a relative sweep (-20%:+20%) goes about and the charts mark as
// the base, as a deck would give it: a value given (above 0) as it was
// given, otherwise the default the checks put in. A given value is not
// taken after its adjustments, which the varied runs then make again.
float base_value(const SweptInput& input, float given, float after_checks) {
  if (given > 0.0f) return given;
  return value_taken(input, after_checks);
}

// Why the varied input has no effect in the case (another input or record
// overrides it), or empty: by the declared rules, from the base run.
std::string without_effect(const SweptInput& input, const SweepSeries& s, const float (&schedule_year_one)[2],
                           const RunState& st) {
  ReadValues values;
  values.burn_zones = st.cc.NBZ;
  values.value = [&](std::string_view label) -> std::optional<float> {
    if (label == input.label) return s.was_read ? std::optional<float>(s.as_read) : std::nullopt;
    if (label == "ISECDF") return static_cast<float>(st.econ.s.ISECDF);
    const int k = label == "TANPM(1)" ? 0 : label == "ITNPM(1)" ? 1 : -1;
    if (k < 0 || std::isnan(schedule_year_one[k])) return std::nullopt;
    return schedule_year_one[k];
  };
  for (const UnusedInput& u : unused_inputs(values, true))
    if (input.label == u.rule->field) return u.rule->reason;
  return {};
}

// The base run: the deck as a plain run reads it, with every case's records,
// its starting state, its figures and the varied inputs' values as read.
struct BaseRun {
  std::vector<CaseSetup> setups;
  SweepResults results;
  DeckWarnings warnings;
  std::string deck_name;
};

void run_base(std::unique_ptr<InputUnit> deck, const std::vector<SweptInput>& plan, BaseRun& base) {
  auto st = std::make_unique<RunState>();
  give_silent_units(*st);
  st->units.deck = std::move(deck);
  st->units.scratch = ScratchFile::create();
  base.deck_name = st->units.deck->name();

  // Only watched: the base run reads every value as the deck gives it.
  std::vector<float> as_read(plan.size()), used(plan.size());
  const float unread = std::numeric_limits<float>::quiet_NaN();
  InputOverride watch;
  for (std::size_t j = 0; j < plan.size(); ++j)
    watch.changes.push_back({plan[j].input->record, deck_input_field(*plan[j].input, plan[j].entry, *st),
                             std::nullopt, &as_read[j], &used[j], used_source(plan[j], *st)});
  // Pattern year 1 of the capital schedules as read: whether they override
  // the inputs that would price it.
  float schedule_year_one[2] = {unread, unread};
  watch.changes.push_back({DeckRecord::TangibleSchedule, &st->econ.y.TANPM[0], std::nullopt, &schedule_year_one[0]});
  watch.changes.push_back({DeckRecord::IntangibleSchedule, &st->econ.y.ITNPM[0], std::nullopt, &schedule_year_one[1]});
  st->input_override = &watch;

  CarriedRecords before = carried(*st);
  std::fill(as_read.begin(), as_read.end(), unread);
  std::fill(used.begin(), used.end(), unread);
  run_cases(*st, base.warnings, [&](const CaseIdentity& id, const RunState&) {
    CaseSetup setup;
    keep_case_start(setup, st->units.scratch, before);
    base.setups.push_back(std::move(setup));

    SweepCase c;
    c.number = id.number;
    c.title = std::string(case_title(id));
    c.base = outcome_of(id, *st);
    for (std::size_t j = 0; j < plan.size(); ++j) {
      SweepSeries s;
      s.label = plan[j].label;
      s.was_read = !std::isnan(as_read[j]) && record_given(plan[j].input->record, *st);
      s.as_read = s.was_read ? as_read[j] : 0.0f;
      s.was_used = !std::isnan(used[j]);
      s.used = s.was_used ? base_value(plan[j], as_read[j], used[j]) : 0.0f;
      s.no_effect = without_effect(plan[j], s, schedule_year_one, *st);
      c.inputs.push_back(std::move(s));
    }
    base.results.cases.push_back(std::move(c));

    before = carried(*st);
    std::fill(as_read.begin(), as_read.end(), unread);
    std::fill(used.begin(), used.end(), unread);
    std::fill(std::begin(schedule_year_one), std::end(schedule_year_one), unread);
  });
  st->units.scratch.close();
  st->units.deck->close();
}

struct Task {
  std::size_t case_index, input;
  float value;
};

// One worker's records, reused from run to run: each run restores the
// state its case starts from.
class SweepJob {
 public:
  SweepJob() : st_(std::make_unique<RunState>()) { give_silent_units(*st_); }

  SweepRun run(const CaseSetup& setup, const SweptInput& input, float value) {
    RunState& st = *st_;
    restore(st, setup.before);
    st.units.scratch.in = InputUnit::from_string(setup.deck_name, setup.records);
    st.units.scratch.in->set_origin(setup.deck_name, setup.first_record);
    SweepRun out;
    out.value = value;
    float used = std::numeric_limits<float>::quiet_NaN();
    InputOverride ov;
    ov.changes.push_back({input.input->record, deck_input_field(*input.input, input.entry, st), value, nullptr,
                          &used, used_source(input, st)});
    st.input_override = &ov;
    CaseIdentity id;
    id.number = 0;
    // The case as run_case runs it, but for the economic pages and plots,
    // which go nowhere here and change no figure.
    if (!run_case_pattern(st, id) && st.cc.IECON > 0) run_case_analysis(st, id);
    st.input_override = nullptr;
    out.has_used = !std::isnan(used);
    out.value_used = out.has_used ? value_taken(input, used) : 0.0f;
    out.outcome = outcome_of(id, st);
    return out;
  }

 private:
  std::unique_ptr<RunState> st_;
};

// What stopped a task: the exception as thrown, reported as a plain run
// reports it.
struct TaskFailure {
  std::size_t task = std::numeric_limits<std::size_t>::max();
  std::exception_ptr error;
};

// Runs the tasks on 'jobs' threads; each result lands in its task's place,
// so the order of the results does not depend on which thread ran what.
// "R of T runs done, M:SS", the time as a plain run's progress line has it.
std::string sweep_progress_text(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed) {
  std::string t = progress_text(0, 0, 0, elapsed);
  return std::to_string(done) + " of " + std::to_string(total) + " runs done" + t.substr(t.rfind(','));
}

// A stop signal ends every thread at its next run; 'done' counts the runs
// finished. A worker out of memory leaves its run and stops; the calling
// thread runs such runs once the workers are done, and those no worker
// reached.
std::vector<SweepRun> run_tasks(const std::vector<Task>& tasks, const std::vector<CaseSetup>& setups,
                                const std::vector<SweptInput>& plan, unsigned jobs, TaskFailure& failure,
                                std::atomic<std::size_t>& done, ProgressLine* progress,
                                const std::function<void(std::size_t run)>& after_run) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<SweepRun> out(tasks.size());
  std::vector<TaskFailure> failures(jobs);
  std::vector<std::size_t> left(jobs, kNone);  // a run a worker had no memory for
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  const auto started = std::chrono::steady_clock::now();
  bool alone = false;  // the calling thread runs every task and draws the line itself
  const auto show = [&] {
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (progress && progress->due(elapsed)) progress->draw_text(sweep_progress_text(done, tasks.size(), elapsed), elapsed);
  };
  auto run_task = [&](std::size_t t, std::unique_ptr<SweepJob>& job) {
    return worker_failure([&] {
      const Task& k = tasks[t];
      if (!job) job = std::make_unique<SweepJob>();
      out[t] = job->run(setups[k.case_index], plan[k.input], k.value);
      if (after_run) after_run(t);
      ++done;
      if (alone) show();
    });
  };
  std::atomic<unsigned> workers_ended{0};
  auto work_on = [&](unsigned w, bool on_worker) {
    struct Ended {
      std::atomic<unsigned>* count;
      ~Ended() {
        if (count) ++*count;
      }
    } ended{on_worker ? &workers_ended : nullptr};
    std::unique_ptr<SweepJob> job;
    for (std::size_t t; !stop && stop_signal() == 0 && (t = next.fetch_add(1)) < tasks.size();) {
      if (std::exception_ptr error = run_task(t, job)) {
        if (on_worker && is_out_of_memory(error)) {
          left[w] = t;
          return;
        }
        failures[w] = {t, error};
        stop = true;
        return;
      }
    }
  };
  // A thread the system cannot create (a process limit) leaves its share to
  // the workers there are; with none, the calling thread runs every task.
  WorkerPool pool(jobs > 1 ? jobs : 0, [&](unsigned w) { work_on(w, true); });
  if (pool.empty()) {
    alone = true;
    work_on(0, false);
  }
  // The line is drawn here, by one thread, while the workers run.
  while (!pool.empty() && progress && !stop && stop_signal() == 0 && done < tasks.size() &&
         workers_ended < pool.size()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    show();
  }
  pool.join();
  if (std::find_if(left.begin(), left.end(), [](std::size_t t) { return t != kNone; }) != left.end()) {
    alone = true;
    std::unique_ptr<SweepJob> job;
    for (std::size_t t : left) {
      if (t == kNone || stop || stop_signal() != 0) continue;
      if (std::exception_ptr error = run_task(t, job)) {
        failures[0] = {t, error};
        stop = true;
      }
    }
    job.reset();
    work_on(0, false);
  }
  for (const TaskFailure& f : failures)
    if (f.task < failure.task) failure = f;
  return out;
}

unsigned job_count(int wanted, std::size_t tasks) {
  unsigned jobs = wanted > 0 ? static_cast<unsigned>(wanted) : std::thread::hardware_concurrency();
  if (jobs == 0) jobs = 1;
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, tasks)));
}

}  // namespace

void compute_sweep(std::unique_ptr<InputUnit> deck, const std::vector<SweptInput>& plan, int jobs,
                   SweepShard shard, SweepComputation& out, ProgressLine* progress,
                   const std::function<void(std::size_t run)>& after_run) {
  BaseRun base;
  // The warnings and the deck's name are the caller's even when a fatal error stops the base run.
  struct Handover {
    BaseRun& base;
    SweepComputation& out;
    ~Handover() {
      out.warnings = std::move(base.warnings);
      out.deck_name = base.deck_name;
    }
  } handover{base, out};
  out.deck_name = deck->name();
  run_base(std::move(deck), plan, base);
  out.base_done = true;

  // A relative range goes about the value each case's base run used;
  // a case that never reached the input's checks has no such value.
  std::vector<Task> tasks;
  for (std::size_t c = 0; c < base.setups.size(); ++c)
    for (std::size_t j = 0; j < plan.size(); ++j) {
      const SweepSeries& s = base.results.cases[c].inputs[j];
      if (plan[j].relative && !s.was_used) continue;
      for (float v : plan[j].relative ? values_about(plan[j], s.used) : plan[j].values) tasks.push_back({c, j, v});
    }
  // A shard runs its part of that list only.
  const SweepTaskRange range = shard_range(tasks.size(), shard);
  const std::vector<Task> part(tasks.begin() + static_cast<std::ptrdiff_t>(range.first),
                               tasks.begin() + static_cast<std::ptrdiff_t>(range.end));
  TaskFailure failure;
  std::atomic<std::size_t> done{0};
  const std::vector<SweepRun> outcomes =
      run_tasks(part, base.setups, plan, job_count(jobs, part.size()), failure, done, progress, after_run);
  if (progress) progress->clear();  // blanked before any message
  stop_if_signalled("during the sweep, after " + std::to_string(done.load()) + " of " +
                    std::to_string(part.size()) + " runs: no sweep file is written");
  if (failure.error) std::rethrow_exception(failure.error);
  for (std::size_t t = 0; t < part.size(); ++t) {
    const Task& k = part[t];
    base.results.cases[k.case_index].inputs[k.input].runs.push_back(outcomes[t]);
  }
  out.results = std::move(base.results);
  out.range = range;
  out.total_runs = tasks.size();
  out.inputs = plan.size();
}

std::string sweep_done_line(std::size_t cases, std::size_t inputs, std::size_t runs, const std::string& dir) {
  char line[160];
  std::snprintf(line, sizeof line, "pyrald: sweep of %zu case%s, %zu input%s: %zu runs written to ", cases,
                cases == 1 ? "" : "s", inputs, inputs == 1 ? "" : "s", runs);
  return line + dir + "\n";
}

}  // namespace pyrald
