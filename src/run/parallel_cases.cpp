#include "run/parallel_cases.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "run/parallel_case_start.h"
#include "run/recording_units.h"
#include "run/thread_memory.h"
#include "io/fatal.h"
#include "io/stop_signal.h"

namespace pyrald {
namespace {

// One case on its way to the files.
struct CaseJob {
  long number = 0;
  std::unique_ptr<OutputUnit> echo;  // the deck echo as the case loop wrote it
  bool runs = false;                 // false: the echo is all there is
  ParallelCaseStart start;
  std::string records;  // the case's scratch copy, one record a line
  std::string deck_name;
  long first_record = 0;
  bool plot_pages = false;  // its plot pages go to the plot file through the job
  bool stops_run = false;   // the run stopped in this case: its error is the calling thread's
  long long report_statements = INT64_MAX, plot_statements = INT64_MAX;  // where the case stopped
  // Learned ahead (the case loop ran the carried part only): whether the case
  // ran its economic input, whether its reading already showed NaN or
  // Infinity, and where its warnings end.
  bool economics = false;
  bool non_finite_seen = false;
  DeckWarnings::CasePlace place;

  std::unique_ptr<OutputUnit> report, plot;  // the records the case wrote
  ParallelCaseStart end;                             // the records the case left
  long non_finite = 0;                       // NaN and Infinity in its report
  std::exception_ptr failure;                // what stopped a run that should not have stopped
  bool out_of_memory = false;                // its last run ran out of memory (failure holds it)
  bool rerun = false;                        // its start was found wrong: it runs again from the true one
  bool write_on_caller = false;              // a worker could not run it again: the calling thread writes it
  bool done = false;
};

// A worker's run state, reused from case to case: nothing of it is asked
// for or kept but the report and plot records.
// Out of memory, the case is marked so (and its failure is that), so that
// another thread can run it again: no exception leaves.
void format_case(CaseJob& job, RunState& w, RecordingUnits& units, const ParallelRunSeams& seams, bool on_worker) {
  job.failure = nullptr;
  job.out_of_memory = false;
  try {
    if (seams.formats) seams.formats(job.number, on_worker);
    restore(job.start, w);
    w.units.console_out = OutputUnit::discarding("console output");
    w.units.console_in = InputUnit::from_string("console input", "");
    w.units.report = units.take(RecordingUnits::kReportName);
    w.units.report->limit_statements(job.report_statements);
    // Never null, so that a plotting case asks for no plot file.
    w.units.plot = job.plot_pages ? units.take(RecordingUnits::kPlotName) : OutputUnit::discarding("plot file");
    w.units.plot->limit_statements(job.plot_statements);
    w.units.scratch.in = InputUnit::from_string(job.deck_name, job.records);
    w.units.scratch.in->set_origin(job.deck_name, job.first_record);
    CaseIdentity id;
    id.number = job.number;
    run_case(w, id);
  } catch (const FatalError&) {
    // Expected of a case that stopped the run: the calling thread reports its own error.
    if (!job.stops_run) job.failure = std::current_exception();
  } catch (const std::bad_alloc&) {
    job.failure = std::current_exception();
    job.out_of_memory = true;
  } catch (...) {
    job.failure = std::current_exception();
  }
  keep(w, job.end);
  job.non_finite = w.units.report ? w.units.report->non_finite() : 0;
  job.report = std::move(w.units.report);
  job.plot = std::move(w.units.plot);
}

// The cases on their way to the files: the worker threads that format
// them, and their writing in deck order, each held to the start the case
// before it left. Cases come in deck order through submit().
class CaseWriter {
 public:
  // report and plot are the run's files (the plot file none until a case
  // opens it); the units kept for later cases come from units.
  CaseWriter(unsigned jobs, bool carry_ahead, const ParallelRunSeams& seams, RecordingUnits& units,
             std::unique_ptr<OutputUnit>& report, std::unique_ptr<OutputUnit>& plot, DeckWarnings& warnings)
      : jobs_(jobs),
        carry_ahead_(carry_ahead),
        seams_(seams),
        units_(units),
        real_report_(report),
        real_plot_(plot),
        warnings_(warnings) {
    max_workers_ = std::max(1u, jobs_ - 1);
    // A worker hands back at most one case, as it stops: no allocation then.
    for_caller_.reserve(max_workers_);
  }
  ~CaseWriter() { join_workers(); }
  CaseWriter(const CaseWriter&) = delete;
  CaseWriter& operator=(const CaseWriter&) = delete;

  // At most a few cases per thread between the case loop and the files.
  static std::size_t in_flight_bound(unsigned jobs) { return 4 * static_cast<std::size_t>(jobs); }

  void join_workers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  void submit(std::unique_ptr<CaseJob> job) {
    CaseJob* j = job.get();
    bool more_workers = false, wake = false;
    {
      std::lock_guard lock(mutex_);
      in_order_.push_back(std::move(job));
      if (j->runs) to_run_.push_back(j);
      else j->done = true;
      // Workers start as the cases come, so that a short deck starts no more than it uses.
      more_workers = j->runs && idle_workers_ == 0 && threads_.size() < max_workers_ && !no_new_workers_;
      if (more_workers) ++live_workers_;  // counted from here, so that stop_workers waits for it too
      // A sleeping worker is woken for a few cases at a time, not for each
      // (waking a thread costs more than formatting a case), and only when
      // those awake fall behind; or when the cases in flight near their bound.
      const std::size_t awake = threads_.size() - idle_workers_;
      wake = idle_workers_ > 0 && (to_run_.size() >= kCasesPerWakeUp * (awake + 1) ||
                                   in_order_.size() > in_flight_bound() / 2);
    }
    if (more_workers) {
      try {
        const StopSignalsHeldOff held_off;  // the calling thread takes them
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        // No more threads to be had (a process limit): the calling thread
        // formats the cases the workers there are do not take.
        not_started();
      } catch (const std::bad_alloc&) {
        not_started();  // no memory for its stack
      }
    }
    if (wake) work_ready_.notify_one();
    std::unique_lock lock(mutex_);
    write_done(lock, own_state(), false);
    // Bounded memory: at most a few cases per thread between the loop and the files.
    while (!write_error_ && in_order_.size() > in_flight_bound()) help_or_wait(lock);
    if (write_error_) std::rethrow_exception(write_error_);
  }

  // Every case, written in deck order (the failure of a write, when one
  // failed, thrown).
  void write_all() {
    std::unique_lock lock(mutex_);
    write_done(lock, own_state(), false);
    while (!write_error_ && (writing_ || !in_order_.empty())) help_or_wait(lock);
    if (write_error_) std::rethrow_exception(write_error_);
  }

  bool failed_to_write() {
    std::lock_guard lock(mutex_);
    return write_error_ != nullptr;
  }

  // The warnings of NaN and Infinity that the writing found, where one
  // thread puts them (the case loop no longer adds any).
  void put_late_warnings() {
    std::lock_guard lock(mutex_);
    for (DeckWarnings::CasePlace at : late_warnings_) warnings_.non_finite_results(at);
    late_warnings_.clear();
  }

 private:
  static constexpr std::size_t kCasesPerWakeUp = 16;
  std::size_t in_flight_bound() const { return in_flight_bound(jobs_); }

  // A worker that runs out of memory hands its case to the calling thread
  // and stops, so that the run goes on with fewer threads (down to the
  // calling thread alone) and writes what one thread writes.
  void not_started() {
    std::lock_guard lock(mutex_);
    max_workers_ = static_cast<unsigned>(threads_.size());
    --live_workers_;
  }

  void work() {
    std::unique_ptr<RunState> w;
    try {
      w = std::make_unique<RunState>();
    } catch (const std::bad_alloc&) {
    }
    std::unique_lock lock(mutex_);
    while (w) {
      ++idle_workers_;
      work_ready_.wait(lock, [&] { return stopping_ || workers_to_stop_ || !to_run_.empty(); });
      --idle_workers_;
      if (stopping_ || workers_to_stop_) break;
      CaseJob* job = to_run_.front();
      to_run_.pop_front();
      lock.unlock();
      format_case(*job, *w, units_, seams_, true);
      lock.lock();
      if (job->out_of_memory) {
        job->out_of_memory = false;
        job->failure = nullptr;
        for_caller_.push_back(job);
        break;
      }
      job->done = true;
      // The thread that finishes the first case in deck order writes it,
      // and the cases after it that are done: the calling thread is left
      // the reading of the deck.
      if (!write_done(lock, *w, true)) break;
      progress_.notify_all();
    }
    no_new_workers_ = true;  // none takes its place
    --live_workers_;
    w.reset();
    progress_.notify_all();
  }

  // On the calling thread, after a case ran out of memory there: stops every
  // worker (each ends the case it has) and waits for them, so that their
  // memory is free for the one thread left. False when none was running.
  bool stop_workers() {
    std::unique_lock lock(mutex_);
    if (live_workers_ == 0) return false;
    workers_to_stop_ = no_new_workers_ = true;
    work_ready_.notify_all();
    progress_.wait(lock, [&] { return live_workers_ == 0; });
    return true;
  }

  // A case on the calling thread; out of memory, once more with the workers stopped.
  void format_on_caller(CaseJob& job) {
    format_case(job, own_state(), units_, seams_, false);
    if (job.out_of_memory && stop_workers()) format_case(job, own_state(), units_, seams_, false);
  }

  RunState& own_state() {
    if (!own_state_) own_state_ = std::make_unique<RunState>();
    return *own_state_;
  }

  // With the lock held: the calling thread formats the first case no worker
  // has taken, or else waits for a case to be done or written.
  // Cases handed back by workers come first.
  void help_or_wait(std::unique_lock<std::mutex>& lock) {
    if (!for_caller_.empty() || !to_run_.empty()) {
      CaseJob* own = nullptr;
      if (!for_caller_.empty()) {
        own = for_caller_.back();
        for_caller_.pop_back();
      } else {
        own = to_run_.front();
        to_run_.pop_front();
      }
      lock.unlock();
      format_on_caller(*own);
      lock.lock();
      own->done = true;
    } else if (in_order_.empty() || !in_order_.front()->write_on_caller) {
      progress_.wait(lock);
    }
    write_done(lock, own_state(), false);
  }

  // With the lock held: writes the cases that are done, first in deck order
  // on, unless another thread is writing them; stops at a failed write.
  // 'own' is the writing thread's run state, for a case run again. False
  // when a worker ran out of memory running a case again: the case is left
  // to the calling thread, and the worker stops.
  bool write_done(std::unique_lock<std::mutex>& lock, RunState& own, bool on_worker) {
    while (!writing_ && !write_error_ && !in_order_.empty() && in_order_.front()->done &&
           !(on_worker && in_order_.front()->write_on_caller)) {
      CaseJob& job = *in_order_.front();
      writing_ = true;
      lock.unlock();
      std::exception_ptr failure;
      bool written = true;
      try {
        written = write_case(job, own, on_worker);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      writing_ = false;
      if (!written) {
        job.write_on_caller = true;
        progress_.notify_all();
        return false;
      }
      std::unique_ptr<CaseJob> done = std::move(in_order_.front());
      in_order_.pop_front();
      lock.unlock();
      // Its units kept for later cases, the rest freed, outside the lock.
      units_.give_back(std::move(done->echo));
      units_.give_back(std::move(done->report));
      units_.give_back(std::move(done->plot));
      done.reset();
      lock.lock();
      write_error_ = failure;
      progress_.notify_all();
    }
    return true;
  }

  // False, with nothing written, when a worker ran out of memory running
  // the case again.
  bool write_case(CaseJob& job, RunState& own, bool on_worker) {
    if (carry_ahead_ && job.runs && !settle(job, own, on_worker)) return false;
    if (job.failure) std::rethrow_exception(job.failure);
    real_report_->replay_records_of(*job.echo);
    if (job.report) real_report_->replay_records_of(*job.report);
    if (job.plot_pages && job.plot) real_plot_->replay_records_of(*job.plot);
    return true;
  }

  // In deck order: the case ran from the start the case before it left?
  // Otherwise it runs again, here, from that start. Then what it leaves is
  // the start of the next, and a NaN or Infinity its report holds is warned
  // of where one thread warns of it.
  // False when a worker ran out of memory running it again (nothing of it
  // settled yet: the calling thread runs it again).
  bool settle(CaseJob& job, RunState& own, bool on_worker) {
    if (!truth_) truth_ = std::make_unique<CarriedRecords>(job.start.records);
    if (job.rerun || !same_carried_input(job.start.records, *truth_)) {
      job.start.records = *truth_;
      job.rerun = true;
      units_.give_back(std::move(job.report));
      units_.give_back(std::move(job.plot));
      if (on_worker) format_case(job, own, units_, seams_, true);
      else format_on_caller(job);
      if (job.out_of_memory && on_worker) return false;
      job.rerun = false;
    } else if (!job.economics) {
      take_results(job.end.records, *truth_);
    }
    *truth_ = job.end.records;
    if (job.non_finite > 0 && !job.non_finite_seen) {
      DeckWarnings::CasePlace at = job.place;
      at.position += late_warnings_.size();  // past those put before it
      late_warnings_.push_back(at);
    }
    return true;
  }

  unsigned jobs_;
  bool carry_ahead_;
  const ParallelRunSeams& seams_;
  RecordingUnits& units_;
  std::unique_ptr<OutputUnit>& real_report_;
  std::unique_ptr<OutputUnit>& real_plot_;  // none until a case opens the plot file
  DeckWarnings& warnings_;
  std::unique_ptr<RunState> own_state_;  // for the cases the calling thread formats
  std::unique_ptr<CarriedRecords> truth_;  // what the last case written left
  // Found while the cases were written, put in when they all are. A thread
  // writes only while it holds the writing (writing_), one at a time, so
  // these and the truth above are the writing thread's alone.
  std::vector<DeckWarnings::CasePlace> late_warnings_;

  std::mutex mutex_;
  std::condition_variable work_ready_, progress_;  // progress_: a case done or written
  bool writing_ = false;            // a thread is writing cases
  std::exception_ptr write_error_;  // a write failed: nothing more is written
  std::deque<std::unique_ptr<CaseJob>> in_order_;
  std::deque<CaseJob*> to_run_;
  bool stopping_ = false;
  bool workers_to_stop_ = false;  // the calling thread ran out of memory: it goes on alone
  bool no_new_workers_ = false;   // a thread ran out of memory
  unsigned live_workers_ = 0;
  std::vector<CaseJob*> for_caller_;  // handed back by workers that ran out of memory
  unsigned max_workers_ = 1;
  unsigned idle_workers_ = 0;     // waiting for a case
  std::vector<std::thread> threads_;  // started and joined by the calling thread only
};

class ParallelRun final : public CaseCopyHook {
 public:
  ParallelRun(RunState& st, unsigned jobs, bool carry_ahead, const ParallelRunSeams* seams, DeckWarnings& warnings)
      : st_(st),
        carry_ahead_(carry_ahead),
        seams_(seams ? *seams : ParallelRunSeams{}),
        units_(CaseWriter::in_flight_bound(jobs) + jobs),
        writer_(jobs, carry_ahead, seams_, units_, real_report_, real_plot_, warnings) {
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

  void copying(RunState& st) override {
    hand_over_current();
    current_ = std::make_unique<CaseJob>();
    current_->number = ++cases_;
    copied_records_.clear();
    spare_report_ = std::exchange(st.units.report, units_.take(RecordingUnits::kReportName));
    phase_ = Phase::Copying;
  }

  std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id) override {
    if (!carry_ahead_) return pyrald::run_case(st, id);
    const std::optional<RunEnd> end = run_case_carried_part(st, id, past_pattern_input_);
    current_->economics = id.economics;
    return end;
  }

  void copied_record(const char (&INREC)[80]) override {
    copied_records_.append(INREC, sizeof INREC);
    copied_records_ += '\n';
  }

  void copied(RunState& st, bool whole_case) override {
    CaseJob& job = *current_;
    job.echo = std::exchange(st.units.report, std::move(spare_report_));
    phase_ = whole_case ? Phase::Running : Phase::EchoOnly;
    if (!whole_case) return;
    // Every record of the scratch copy, as written to it (the 80 columns of
    // each record, which is what a read of the copy gives back).
    ScratchFile& scratch = st.units.scratch;
    if (scratch.in) {
      job.deck_name = scratch.in->name();
      job.first_record = scratch.in->reported_record();
      job.records = std::move(copied_records_);
      if (carry_ahead_) {
        // The carried part reads the case from the same records in memory
        // (read once from the file, not twice).
        auto from_memory = InputUnit::from_string(job.deck_name, job.records);
        from_memory->set_origin(job.deck_name, job.first_record);
        from_memory->set_check_log(scratch.in->check_log());
        scratch_file_reader_ = std::exchange(scratch.in, std::move(from_memory));
      }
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
    spare_report_.reset();
    report_stand_in_ = nullptr;
    st_.units.plot = std::move(real_plot_);  // none when no case opened it
    plot_stand_in_ = nullptr;
  }

  void give_back_scratch_file_reader() {
    if (scratch_file_reader_) st_.units.scratch.in = std::move(scratch_file_reader_);
  }

  // The case the loop is in, handed to the workers (or written as its echo
  // alone) as far as it got.
  void hand_over_current() {
    give_back_scratch_file_reader();
    if (!current_) return;
    std::unique_ptr<CaseJob> job = std::move(current_);
    if (phase_ == Phase::Copying) {
      job->echo = std::exchange(st_.units.report, std::move(spare_report_));
    } else if (phase_ == Phase::Running) {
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
  RecordingUnits units_;
  std::unique_ptr<OutputUnit> real_report_, real_plot_;
  OutputUnit* report_stand_in_ = nullptr;      // owned by st_.units.report or spare_report_
  std::unique_ptr<OutputUnit> spare_report_;  // the stand-in while the echo is recorded
  OutputUnit* plot_stand_in_ = nullptr;
  std::unique_ptr<OutputUnit> plot_stand_in_owner_;  // until the plot file is open
  std::unique_ptr<CaseJob> current_;
  std::unique_ptr<InputUnit> scratch_file_reader_;  // while the case is read from memory
  std::string copied_records_;                      // of the case being copied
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

void run_cases_in_parallel(RunState& st, DeckWarnings& warnings, const AfterCase& after_case, unsigned jobs,
                           bool carry_ahead, const ParallelRunSeams* seams) {
  // Fewer threads where the memory the run can get holds no more.
  jobs = fit_threads_to_memory(jobs);
  if (jobs < 2) return run_cases(st, warnings, after_case);
  ParallelRun run(st, jobs, carry_ahead, seams, warnings);
  run.run(warnings, after_case);
}

}  // namespace pyrald
