#include "driver/sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/deck_warnings.h"
#include "driver/case_loop.h"
#include "driver/exit_status.h"
#include "driver/run_failure.h"
#include "driver/sweep_plan.h"
#include "export/case_columns.h"
#include "export/sweep_export.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "io/stop_signal.h"

namespace pyrald {
namespace {

// One case of the deck as the base run met it.
struct CaseSetup {
  std::string records;  // the case's scratch copy, one record a line
  std::string deck_name;
  long first_record = 0;  // deck record number before the case's title
  CarriedRecords before;
};

// The files a run without a report needs: the console is never asked
// (the plot file is "open", so no plot prompt), and nothing is kept.
void give_silent_units(RunState& st) {
  st.units.console_out = OutputUnit::discarding("console output");
  st.units.console_in = InputUnit::from_string("console input", "");
  st.units.report = OutputUnit::discarding("report");
  st.units.plot = OutputUnit::discarding("plot");
  st.PLTNAM = kNoPlotFile;
  wire_units(st.cc);
}

SweepOutcome outcome_of(const CaseIdentity& id, const RunState& st) {
  SweepOutcome o;
  o.recovery = final_recovery(st.sched, st.cc.NPTS);
  o.economics = id.economics;
  if (!id.economics) return o;
  const ResultScalars& r = st.er.r;
  const int life = std::clamp(st.econ.s.NYRS, 1, kYears);
  o.economic_life = r.ECLIFE;
  o.cum_atcf = st.er.c.CUMATC[life - 1];
  o.mean_dcf = r.DCFAT;
  o.rate_of_return = r.RORPCT;
  o.payout = r.PAYOUT;
  o.investment_efficiency = r.INVEFF;
  return o;
}

// The base run: the deck as a plain run reads it, with every case's records,
// its starting state, its figures and the varied inputs' values as read.
struct BaseRun {
  std::vector<CaseSetup> setups;
  SweepResults results;
  DeckWarnings warnings;
  std::string deck_name;
};

void run_base(const std::string& deck, const std::vector<SweptInput>& plan, BaseRun& base) {
  auto st = std::make_unique<RunState>();
  give_silent_units(*st);
  st->units.deck = InputUnit::open_old(deck, "input deck");
  st->units.scratch = ScratchFile::create();
  base.deck_name = st->units.deck->name();

  // Only watched: the base run reads every value as the deck gives it.
  std::vector<float> as_read(plan.size());
  const float unread = std::numeric_limits<float>::quiet_NaN();
  InputOverride watch;
  for (std::size_t j = 0; j < plan.size(); ++j)
    watch.changes.push_back({plan[j].input->record, deck_input_field(*plan[j].input, plan[j].entry, *st),
                             std::nullopt, &as_read[j]});
  st->input_override = &watch;

  CarriedRecords before = carried(*st);
  std::fill(as_read.begin(), as_read.end(), unread);
  run_cases(*st, base.warnings, [&](const CaseIdentity& id, const RunState&) {
    CaseSetup setup;
    ScratchFile& scratch = st->units.scratch;
    scratch.rewind_for_reading();
    setup.deck_name = scratch.in->name();
    setup.first_record = scratch.in->reported_record();
    std::string rec;
    while (scratch.in->next_record(rec)) setup.records += rec + "\n";
    setup.before = before;
    base.setups.push_back(std::move(setup));

    SweepCase c;
    c.number = id.number;
    c.title = std::string(case_title(id));
    c.base = outcome_of(id, *st);
    for (std::size_t j = 0; j < plan.size(); ++j) {
      SweepSeries s;
      s.label = plan[j].label;
      s.was_read = !std::isnan(as_read[j]);
      s.as_read = s.was_read ? as_read[j] : 0.0f;
      c.inputs.push_back(std::move(s));
    }
    base.results.cases.push_back(std::move(c));

    before = carried(*st);
    std::fill(as_read.begin(), as_read.end(), unread);
  });
  st->units.scratch.close();
  st->units.deck->close();
}

struct Task {
  std::size_t case_index, input, value;
};

// One worker's records, reused from run to run: each run restores the
// state its case starts from.
class SweepJob {
 public:
  SweepJob() : st_(std::make_unique<RunState>()) { give_silent_units(*st_); }

  SweepOutcome run(const CaseSetup& setup, const SweptInput& input, float value) {
    RunState& st = *st_;
    restore(st, setup.before);
    st.units.scratch.in = InputUnit::from_string(setup.deck_name, setup.records);
    st.units.scratch.in->set_origin(setup.deck_name, setup.first_record);
    InputOverride ov;
    ov.changes.push_back({input.input->record, deck_input_field(*input.input, input.entry, st), value});
    st.input_override = &ov;
    CaseIdentity id;
    id.number = 0;
    run_case(st, id);
    st.input_override = nullptr;
    return outcome_of(id, st);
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
// A stop signal ends every thread at its next run; 'done' counts the runs
// finished.
std::vector<SweepOutcome> run_tasks(const std::vector<Task>& tasks, const std::vector<CaseSetup>& setups,
                                    const std::vector<SweptInput>& plan, unsigned jobs, TaskFailure& failure,
                                    std::atomic<std::size_t>& done) {
  std::vector<SweepOutcome> out(tasks.size());
  std::vector<TaskFailure> failures(jobs);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto work = [&](unsigned w) {
    std::unique_ptr<SweepJob> job;
    for (std::size_t t; !stop && stop_signal() == 0 && (t = next.fetch_add(1)) < tasks.size();) {
      const Task& k = tasks[t];
      try {
        if (!job) job = std::make_unique<SweepJob>();
        out[t] = job->run(setups[k.case_index], plan[k.input], plan[k.input].values[k.value]);
        ++done;
      } catch (const FatalError&) {  // the exceptions a plain run reports; others end the program
        failures[w] = {t, std::current_exception()};
      } catch (const std::logic_error&) {
        failures[w] = {t, std::current_exception()};
      } catch (const std::bad_alloc&) {
        failures[w] = {t, std::current_exception()};
      }
      if (failures[w].error) {
        stop = true;
        return;
      }
    }
  };
  if (jobs <= 1) {
    work(0);
  } else {
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < jobs; ++w) threads.emplace_back(work, w);
    for (std::thread& t : threads) t.join();
  }
  for (const TaskFailure& f : failures)
    if (f.task < failure.task) failure = f;
  return out;
}

unsigned job_count(const RunOptions& opts, std::size_t tasks) {
  unsigned jobs = opts.jobs > 0 ? static_cast<unsigned>(opts.jobs) : std::thread::hardware_concurrency();
  if (jobs == 0) jobs = 1;
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, tasks)));
}

}  // namespace

int run_sweep(const RunOptions& opts, std::FILE* out) {
  std::vector<SweptInput> plan;
  std::string error;
  if (!parse_sweep_plan(opts.vary, plan, error)) {  // a usage error, as the option parser's are
    std::fprintf(stderr, "pyrald: %s\ntry 'pyrald --help'\n", error.c_str());
    return kExitFatal;
  }
  BaseRun base;
  OutputFiles files;
  files.replace(opts.force);
  const int status = run_reporting_failure(
      [&] {
        files.protect(opts.files[0]);
        check_sweep_directory(files, opts.sweep_dir);
        run_base(opts.files[0], plan, base);

        std::vector<Task> tasks;
        for (std::size_t c = 0; c < base.setups.size(); ++c)
          for (std::size_t j = 0; j < plan.size(); ++j)
            for (std::size_t i = 0; i < plan[j].values.size(); ++i) tasks.push_back({c, j, i});
        TaskFailure failure;
        std::atomic<std::size_t> done{0};
        const std::vector<SweepOutcome> outcomes =
            run_tasks(tasks, base.setups, plan, job_count(opts, tasks.size()), failure, done);
        stop_if_signalled("during the sweep, after " + std::to_string(done.load()) + " of " +
                          std::to_string(tasks.size()) + " runs: no sweep file is written");
        if (failure.error)  // reported alone: the base run's warnings do not stand before it
          return run_reporting_failure([&]() -> int { std::rethrow_exception(failure.error); }, [](bool) {});
        for (std::size_t t = 0; t < tasks.size(); ++t) {
          const Task& k = tasks[t];
          base.results.cases[k.case_index].inputs[k.input].runs.push_back({plan[k.input].values[k.value], outcomes[t]});
        }
        files.begin_run();  // from here a failure keeps the files already complete
        write_sweep_files(files, opts.sweep_dir, base.results);
        files.finish();
        std::fprintf(out, "pyrald: sweep of %zu case%s, %zu input%s: %zu runs written to %s\n",
                     base.setups.size(), base.setups.size() == 1 ? "" : "s", plan.size(),
                     plan.size() == 1 ? "" : "s", tasks.size(), opts.sweep_dir.c_str());
        return kExitNormal;
      },
      [&](bool fatal_error) {
        try {
          files.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
        if (fatal_error) std::fputs(base.warnings.text(base.deck_name).c_str(), stderr);
      });
  if (status != kExitNormal) return status;
  std::fputs(base.warnings.text(base.deck_name).c_str(), stderr);
  return base.warnings.records_not_run() > 0 ? kExitWarning : kExitNormal;
}

}  // namespace pyrald
