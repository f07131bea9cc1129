#include "run/parallel_cases.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "run/parallel_case_start.h"
#include "run/parallel_case_writer.h"
#include "run/recording_units.h"
#include "run/thread_memory.h"

namespace pyrald {
namespace {


class ParallelRun final : public CaseCopyHook {
 public:
  ParallelRun(RunState& st, unsigned jobs, bool carry_ahead, const ParallelRunSeams* seams,
              const CaseExports& exports, DeckWarnings& warnings)
      : st_(st),
        carry_ahead_(carry_ahead),
        seams_(seams ? *seams : ParallelRunSeams{}),
        exports_(exports),
        units_(CaseWriter::in_flight_bound(jobs) + jobs),
        writer_(jobs, carry_ahead, seams_, exports_, units_, real_report_, real_plot_, warnings) {
    real_report_ = std::move(st_.units.report);
    st_.units.report = OutputUnit::discarding("report file");
    report_stand_in_ = st_.units.report.get();
    if (st_.units.plot) real_plot_ = std::move(st_.units.plot);
    put_plot_stand_in();
  }

  ~ParallelRun() override {
    writer_.join_workers();
    restore_units();
  }

  void run(DeckWarnings& warnings, const AfterCase& after_case) {
    const AfterCase after = [&](const CaseIdentity& id, const RunState& s) {
      if (current_) {
        current_->place = warnings.case_place();
        current_->non_finite_seen = report_stand_in_->non_finite() != non_finite_at_start_;
      }
      hand_over_current();
      if (after_case) after_case(id, s);
    };
    try {
      run_cases(st_, warnings, after, {}, this);
      hand_over_current();  // a case that ended the run before it ran
      writer_.write_all();
    } catch (...) {
      // The files get what one thread leaves: every case before this one,
      // and this one as far as it got. A failure while they are written
      // is then the one reported, as one thread meets it first; after a
      // failed write nothing more is written.
      stopped_ = true;
      if (!writer_.failed_to_write()) {
        hand_over_current();
        writer_.write_all();
      }
      writer_.put_late_warnings();
      throw;
    }
    writer_.put_late_warnings();
  }

  void copying(RunState&) override {
    hand_over_current();
    current_ = writer_.new_job();
    current_->number = ++cases_;
    phase_ = Phase::Copying;
  }

  std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id) override {
    if (!carry_ahead_) return pyrald::run_case(st, id);
    const std::optional<RunEnd> end = run_case_carried_part(st, id, past_pattern_input_);
    current_->economics = id.economics;
    return end;
  }

  // The case's records, the END record too, are kept in the job: its echo
  // is formatted with the rest of its report, and both the case loop and
  // the worker read the case from them.
  bool keeps_records() const override { return true; }
  std::string_view kept_records() const override {
    return current_ ? std::string_view(current_->records) : std::string_view();
  }
  void copied_record(const char (&INREC)[80]) override {
    current_->records.append(INREC, sizeof INREC);
    current_->records += '\n';
  }

  void copied(RunState& st, bool whole_case) override {
    CaseJob& job = *current_;
    phase_ = whole_case ? Phase::Running : Phase::EchoOnly;
    if (!whole_case) return;
    ScratchFile& scratch = st.units.scratch;
    if (scratch.in) {
      job.deck_name = scratch.in->name();
      job.first_record = scratch.in->reported_record();
      // The case loop reads the case from its records in memory, as the
      // worker does (what a read of the scratch copy gives back).
      if (memory_reader_) memory_reader_->read_over(job.scratch_copy());
      else memory_reader_ = InputUnit::over(job.deck_name, job.scratch_copy());
      memory_reader_->set_origin(job.deck_name, job.first_record);
      memory_reader_->set_check_log(scratch.in->check_log());
      scratch_file_reader_ = std::exchange(scratch.in, std::move(memory_reader_));
    }
    keep(st, job.start);
    if (seams_.learned_start) seams_.learned_start(job.number, job.start.records);
    non_finite_at_start_ = report_stand_in_->non_finite();
    report_statements_at_start_ = report_stand_in_->statements();
    plot_statements_at_start_ = plot_stand_in_->statements();
    plot_open_at_start_ = real_plot_ != nullptr;
  }


 private:
  enum class Phase { None, Copying, EchoOnly, Running };

  void put_plot_stand_in() {
    auto u = OutputUnit::discarding("plot file");
    plot_stand_in_ = u.get();
    plot_stand_in_owner_ = std::move(u);
    st_.units.plot = nullptr;
    if (real_plot_) st_.units.plot = std::move(plot_stand_in_owner_);
  }

  // The report and plot units of the run back in the run state, as one
  // thread has them.
  void restore_units() {
    give_back_scratch_file_reader();
    st_.units.report = std::move(real_report_);
    report_stand_in_ = nullptr;
    st_.units.plot = std::move(real_plot_);  // none when no case opened it
    plot_stand_in_ = nullptr;
  }

  void give_back_scratch_file_reader() {
    if (scratch_file_reader_) memory_reader_ = std::exchange(st_.units.scratch.in, std::move(scratch_file_reader_));
  }

  // The case the loop is in, handed to the workers (or written as its echo
  // alone) as far as it got.
  void hand_over_current() {
    give_back_scratch_file_reader();
    if (!current_) return;
    std::unique_ptr<CaseJob> job = std::move(current_);
    if (phase_ == Phase::Running) {
      job->runs = true;
      take_plot_file_opened_by_case();
      // Run whole, the case that opens the plot file wrote its own pages to it.
      job->plot_pages = carry_ahead_ ? real_plot_ != nullptr : plot_open_at_start_;
      if (stopped_) {
        job->stops_run = true;
        // Run whole, or read no further than its reservoir input, the case
        // wrote what the rerun is to write before it stops; a carried part
        // that stopped in the economic input wrote less, but its rerun meets
        // the same error at the same read.
        if (!carry_ahead_ || !past_pattern_input_) {
          job->report_statements = report_stand_in_->statements() - report_statements_at_start_;
          job->plot_statements = plot_stand_in_->statements() - plot_statements_at_start_;
        }
      }
    }
    phase_ = Phase::None;
    writer_.submit(std::move(job));
  }

  // The first plotting case opens the plot file and writes its own pages to
  // it (no case before it has any); later cases' pages come through the jobs.
  void take_plot_file_opened_by_case() {
    if (st_.units.plot && st_.units.plot.get() != plot_stand_in_) {
      real_plot_ = std::move(st_.units.plot);
      st_.units.plot = std::move(plot_stand_in_owner_);
    }
  }

  RunState& st_;
  bool carry_ahead_;
  ParallelRunSeams seams_;
  CaseExports exports_;
  RecordingUnits units_;
  std::unique_ptr<OutputUnit> real_report_, real_plot_;
  OutputUnit* report_stand_in_ = nullptr;  // owned by st_.units.report
  OutputUnit* plot_stand_in_ = nullptr;
  std::unique_ptr<OutputUnit> plot_stand_in_owner_;  // until the plot file is open
  std::unique_ptr<CaseJob> current_;
  std::unique_ptr<InputUnit> scratch_file_reader_;  // while the case is read from memory
  std::unique_ptr<InputUnit> memory_reader_;        // reads each case in turn, when the file reader is in place
  Phase phase_ = Phase::None;
  long cases_ = 0;
  long long report_statements_at_start_ = 0, plot_statements_at_start_ = 0;
  long non_finite_at_start_ = 0;
  bool past_pattern_input_ = false;
  bool plot_open_at_start_ = false;
  bool stopped_ = false;  // the loop stopped on an error
  CaseWriter writer_;  // last: its threads end before the rest goes
};

}  // namespace

AfterCase with_exports(const AfterCase& after_case, const CaseExports& exports) {
  if (!exports) return after_case;
  return [after_case, exports](const CaseIdentity& id, const RunState& s) {
    exports.make_and_write(id, s);
    if (after_case) after_case(id, s);
  };
}

void run_cases_in_parallel(RunState& st, DeckWarnings& warnings, const AfterCase& after_case, unsigned jobs,
                           bool carry_ahead, const ParallelRunSeams* seams, const CaseExports& exports) {
  // Fewer threads where the memory the run can get holds no more.
  jobs = fit_threads_to_memory(jobs);
  if (jobs < 2) return run_cases(st, warnings, with_exports(after_case, exports));
  ParallelRun run(st, jobs, carry_ahead, seams, exports, warnings);
  run.run(warnings, after_case);
}

}  // namespace pyrald
