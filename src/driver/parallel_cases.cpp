#include "driver/parallel_cases.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "io/fatal.h"

namespace pyrald {
namespace {

// What a case starts from: the records the case before left (all that
// clear_case_state leaves alone) and whether, and as what, the plot file is
// open.
struct CaseStart {
  CarriedRecords records;
  std::string PLTNAM;
};

void keep(const RunState& st, CaseStart& c) {
  c.records = carried(st);
  c.PLTNAM = st.PLTNAM;
}

void restore(const CaseStart& c, RunState& st) {
  restore(st, c.records);
  st.PLTNAM = c.PLTNAM;
}

// One case on its way to the files.
struct CaseJob {
  long number = 0;
  std::unique_ptr<OutputUnit> echo;  // the deck echo as the case loop wrote it
  bool runs = false;                 // false: the echo is all there is
  CaseStart start;
  std::string records;  // the case's scratch copy, one record a line
  std::string deck_name;
  long first_record = 0;
  bool plot_pages = false;  // its plot pages go to the plot file through the job
  long long report_statements = INT64_MAX, plot_statements = INT64_MAX;  // where the case stopped

  std::unique_ptr<OutputUnit> report, plot;  // the records the case wrote
  std::exception_ptr failure;                // what stopped a run that should not have stopped
  bool done = false;
};

// A worker's run state, reused from case to case: nothing of it is asked
// for or kept but the report and plot records.
void format_case(CaseJob& job, RunState& w) {
  restore(job.start, w);
  w.units.console_out = OutputUnit::discarding("console output");
  w.units.console_in = InputUnit::from_string("console input", "");
  w.units.report = OutputUnit::recording("report file");
  w.units.report->limit_statements(job.report_statements);
  // Never null, so that a plotting case asks for no plot file.
  w.units.plot = job.plot_pages ? OutputUnit::recording("plot file") : OutputUnit::discarding("plot file");
  w.units.plot->limit_statements(job.plot_statements);
  w.units.scratch.in = InputUnit::from_string(job.deck_name, job.records);
  w.units.scratch.in->set_origin(job.deck_name, job.first_record);
  const bool stopped_in_first_run = job.report_statements != INT64_MAX;
  CaseIdentity id;
  id.number = job.number;
  try {
    run_case(w, id);
  } catch (const FatalError&) {
    // Expected of a case that stopped the run: the calling thread reports its own error.
    if (!stopped_in_first_run) job.failure = std::current_exception();
  } catch (...) {
    job.failure = std::current_exception();
  }
  job.report = std::move(w.units.report);
  job.plot = std::move(w.units.plot);
}

class ParallelRun final : public CaseCopyHook {
 public:
  ParallelRun(RunState& st, unsigned jobs) : st_(st), jobs_(jobs) {
    real_report_ = std::move(st_.units.report);
    st_.units.report = OutputUnit::discarding("report file");
    report_stand_in_ = st_.units.report.get();
    if (st_.units.plot) real_plot_ = std::move(st_.units.plot);
    put_plot_stand_in();
    max_workers_ = std::max(1u, jobs_ - 1);
  }

  ~ParallelRun() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
    restore_units();
  }

  void run(DeckWarnings& warnings, const AfterCase& after_case) {
    const AfterCase after = [&](const CaseIdentity& id, const RunState& s) {
      hand_over_current();
      if (after_case) after_case(id, s);
    };
    try {
      run_cases(st_, warnings, after, {}, this);
      hand_over_current();  // a case that ended the run before it ran
      write_all();
    } catch (...) {
      // The files get what one thread leaves: every case before this one,
      // and this one as far as it got. A failure while they are written
      // is then the one reported, as one thread meets it first; after a
      // failed write nothing more is written.
      stopped_ = true;
      if (!write_failed_) {
        hand_over_current();
        write_all();
      }
      throw;
    }
  }

  void copying(RunState& st) override {
    hand_over_current();
    current_ = std::make_unique<CaseJob>();
    current_->number = ++cases_;
    spare_report_ = std::exchange(st.units.report, OutputUnit::recording("report file"));
    phase_ = Phase::Copying;
  }

  void copied(RunState& st, bool whole_case) override {
    CaseJob& job = *current_;
    job.echo = std::exchange(st.units.report, std::move(spare_report_));
    phase_ = whole_case ? Phase::Running : Phase::EchoOnly;
    if (!whole_case) return;
    // Every record of the scratch copy, read and rewound again.
    ScratchFile& scratch = st.units.scratch;
    if (scratch.in) {
      job.deck_name = scratch.in->name();
      job.first_record = scratch.in->reported_record();
      std::string rec;
      while (scratch.in->next_record(rec)) {
        job.records += rec;
        job.records += '\n';
      }
      scratch.in->rewind();
    }
    keep(st, job.start);
    report_statements_at_start_ = report_stand_in_->statements();
    plot_statements_at_start_ = plot_stand_in_->statements();
    plot_open_at_start_ = real_plot_ != nullptr;
  }

 private:
  enum class Phase { None, Copying, EchoOnly, Running };
  static constexpr std::size_t kCasesPerWakeUp = 4;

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
    st_.units.report = std::move(real_report_);
    spare_report_.reset();
    report_stand_in_ = nullptr;
    st_.units.plot = std::move(real_plot_);  // none when no case opened it
    plot_stand_in_ = nullptr;
  }

  // The case the loop is in, handed to the workers (or written as its echo
  // alone) as far as it got.
  void hand_over_current() {
    if (!current_) return;
    std::unique_ptr<CaseJob> job = std::move(current_);
    if (phase_ == Phase::Copying) {
      job->echo = std::exchange(st_.units.report, std::move(spare_report_));
    } else if (phase_ == Phase::Running) {
      job->runs = true;
      take_plot_file_opened_by_case();
      job->plot_pages = plot_open_at_start_;
      if (stopped_) {
        job->report_statements = report_stand_in_->statements() - report_statements_at_start_;
        job->plot_statements = plot_stand_in_->statements() - plot_statements_at_start_;
      }
    }
    phase_ = Phase::None;
    submit(std::move(job));
  }

  // The first plotting case opens the plot file and writes its own pages to
  // it (no case before it has any); later cases' pages come through the jobs.
  void take_plot_file_opened_by_case() {
    if (st_.units.plot && st_.units.plot.get() != plot_stand_in_) {
      real_plot_ = std::move(st_.units.plot);
      st_.units.plot = std::move(plot_stand_in_owner_);
    }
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
      more_workers = j->runs && idle_workers_ == 0 && threads_.size() < max_workers_;
      // A sleeping worker is woken for a few cases at a time, not for each:
      // waking a thread costs more than formatting a case.
      wake = idle_workers_ > 0 && to_run_.size() >= kCasesPerWakeUp;
    }
    if (more_workers) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        // No more threads to be had (a process limit): the calling thread
        // formats the cases the workers there are do not take.
        max_workers_ = static_cast<unsigned>(threads_.size());
      }
    }
    if (wake) work_ready_.notify_one();
    write_ready();
    // Bounded memory: at most a few cases per thread between the loop and the files.
    while (in_order_.size() > 8 * static_cast<std::size_t>(jobs_)) write_front(true);
  }

  void work() {
    auto w = std::make_unique<RunState>();
    for (;;) {
      CaseJob* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        ++idle_workers_;
        work_ready_.wait(lock, [&] { return stopping_ || !to_run_.empty(); });
        --idle_workers_;
        if (stopping_) return;
        job = to_run_.front();
        to_run_.pop_front();
      }
      format_case(*job, *w);
      {
        std::lock_guard lock(mutex_);
        job->done = true;
      }
      job_done_.notify_all();
    }
  }

  void write_ready() {
    while (!in_order_.empty() && write_front(false)) {
    }
  }

  void write_all() {
    while (!in_order_.empty()) write_front(true);
  }

  // Writes the first case in deck order, waiting for it if asked; false when
  // it is not done and not waited for.
  bool write_front(bool wait) {
    std::unique_ptr<CaseJob> job;
    for (;;) {
      std::unique_lock lock(mutex_);
      if (in_order_.front()->done) break;
      if (!wait) return false;
      // Rather than wait for a worker, the calling thread formats a case
      // itself: the first one when no worker has taken it yet.
      if (to_run_.empty()) {
        job_done_.wait(lock, [&] { return in_order_.front()->done; });
        break;
      }
      CaseJob* own = to_run_.front();
      to_run_.pop_front();
      lock.unlock();
      if (!own_state_) own_state_ = std::make_unique<RunState>();
      format_case(*own, *own_state_);
      lock.lock();
      own->done = true;
    }
    {
      std::lock_guard lock(mutex_);
      job = std::move(in_order_.front());
      in_order_.pop_front();
    }
    if (job->failure) std::rethrow_exception(job->failure);
    write_failed_ = true;
    real_report_->replay_records_of(*job->echo);
    if (job->report) real_report_->replay_records_of(*job->report);
    if (job->plot_pages && job->plot) real_plot_->replay_records_of(*job->plot);
    write_failed_ = false;
    return true;
  }

  RunState& st_;
  unsigned jobs_;
  std::unique_ptr<OutputUnit> real_report_, real_plot_;
  OutputUnit* report_stand_in_ = nullptr;      // owned by st_.units.report or spare_report_
  std::unique_ptr<OutputUnit> spare_report_;  // the stand-in while the echo is recorded
  OutputUnit* plot_stand_in_ = nullptr;
  std::unique_ptr<OutputUnit> plot_stand_in_owner_;  // until the plot file is open
  std::unique_ptr<CaseJob> current_;
  std::unique_ptr<RunState> own_state_;  // for the cases the calling thread formats
  Phase phase_ = Phase::None;
  long cases_ = 0;
  long long report_statements_at_start_ = 0, plot_statements_at_start_ = 0;
  bool plot_open_at_start_ = false;
  bool stopped_ = false;       // the loop stopped on an error
  bool write_failed_ = false;  // a case's records were being written when it did

  std::mutex mutex_;
  std::condition_variable work_ready_, job_done_;
  std::deque<std::unique_ptr<CaseJob>> in_order_;
  std::deque<CaseJob*> to_run_;
  bool stopping_ = false;
  unsigned max_workers_ = 1;
  unsigned idle_workers_ = 0;     // waiting for a case
  std::vector<std::thread> threads_;  // started and joined by the calling thread only
};

}  // namespace

void run_cases_in_parallel(RunState& st, DeckWarnings& warnings, const AfterCase& after_case, unsigned jobs) {
  ParallelRun run(st, jobs);
  run.run(warnings, after_case);
}

}  // namespace pyrald
