#include "run/parallel_case_writer.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "io/fatal.h"
#include "io/stop_signal.h"

namespace pyrald {
namespace {

// The deck echo of the job's records, numbered, to the report unit of w, as
// the case loop of one thread writes it while it copies them (the report is
// unit 6 in every case).
void write_echo(const CaseJob& job, RunState& w) {
  const std::string_view records = job.records;
  int32_t NREC = 0;
  for (std::size_t at = 0; at + CaseJob::kRecordBytes <= records.size(); at += CaseJob::kRecordBytes) {
    if (NREC == 0) w.write(kReportUnit, "(1H1/10X,15HINPUT DECK ECHO/10X,15(1H-))");
    ++NREC;
    w.write(kReportUnit, "(1X,I4,2X,20A4)", NREC, Words{records.substr(at, 80)});
  }
}


// A worker's run state, reused from case to case: nothing of it is asked
// for or kept but the report and plot records and the export piece of a
// case that ran to its end (one that stops the run has none, as one thread
// makes none of it).
// Out of memory, the case is marked so (and its failure is that), so that
// another thread can run it again: no exception leaves.
void format_case(CaseJob& job, RunState& w, RecordingUnits& units, const ParallelRunSeams& seams,
                 const CaseExports& exports, bool on_worker) {
  job.failure = nullptr;
  job.out_of_memory = false;
  job.exports.reset();
  try {
    if (seams.formats) seams.formats(job.number, on_worker);
    restore(job.start, w);
    w.units.console_out = OutputUnit::discarding("console output");
    w.units.console_in = InputUnit::from_string("console input", "");
    w.units.report = units.take(RecordingUnits::kReportName);
    write_echo(job, w);
    // Where the case stopped is counted from the end of its echo.
    const long long echoed = w.units.report->statements();
    w.units.report->limit_statements(job.report_statements > INT64_MAX - echoed ? INT64_MAX
                                                                                : job.report_statements + echoed);
    // Never null, so that a plotting case asks for no plot file.
    w.units.plot = job.plot_pages ? units.take(RecordingUnits::kPlotName) : OutputUnit::discarding("plot file");
    w.units.plot->limit_statements(job.plot_statements);
    if (w.units.scratch.in) w.units.scratch.in->read_over(job.scratch_copy());  // a unit of its own, kept
    else w.units.scratch.in = InputUnit::over(job.deck_name, job.scratch_copy());
    w.units.scratch.in->set_origin(job.deck_name, job.first_record);
    CaseIdentity id;
    id.number = job.number;
    const std::optional<RunEnd> end = run_case(w, id);
    if (exports && !job.stops_run && end != RunEnd::EmptyCase) job.exports = exports.make(id, w);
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

}  // namespace

void CaseWriter::join_workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void CaseWriter::submit(std::unique_ptr<CaseJob> job) {
  batch_.push_back(std::move(job));
  if (batch_.size() >= kCasesPerBatch) hand_over_batch();
}

void CaseWriter::hand_over_batch() {
  if (batch_.empty()) return;
  unsigned more_workers = 0;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    std::size_t running = 0;
    for (std::unique_ptr<CaseJob>& job : batch_) {
      CaseJob* j = job.get();
      in_order_.push_back(std::move(job));
      if (j->runs) {
        to_run_.push_back(j);
        ++running;
      } else {
        j->done = true;
      }
    }
    batch_.clear();
    // Workers start as the cases come, so that a short deck starts no more
    // than it uses: one for each case while none is idle.
    if (idle_workers_ == 0 && !no_new_workers_)
      more_workers = static_cast<unsigned>(
          std::min<std::size_t>(running, max_workers_ - std::min<std::size_t>(max_workers_, threads_.size())));
    live_workers_ += more_workers;  // counted from here, so that stop_workers waits for them too
    // A sleeping worker is woken for a few cases at a time, not for each
    // (waking a thread costs more than formatting a case), and only when
    // those awake fall behind; or when the cases in flight near their bound.
    const std::size_t awake = threads_.size() - idle_workers_;
    wake = idle_workers_ > 0 && (to_run_.size() >= kCasesPerWakeUp * (awake + 1) ||
                                 in_order_.size() > in_flight_bound() / 2);
  }
  for (unsigned k = 0; k < more_workers; ++k) {
    try {
      const StopSignalsHeldOff held_off;  // the calling thread takes them
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // No more threads to be had (a process limit): the calling thread
      // formats the cases the workers there are do not take.
      for (; k < more_workers; ++k) not_started();
    } catch (const std::bad_alloc&) {
      for (; k < more_workers; ++k) not_started();  // no memory for its stack
    }
  }
  if (wake) work_ready_.notify_one();
  std::unique_lock lock(mutex_);
  // The cases done are written by the thread that finished them: the calling
  // thread goes on reading the deck, and writes only as it waits.
  // Bounded memory: at most a few cases per thread between the loop and the files.
  while (!write_error_ && in_order_.size() > in_flight_bound()) help_or_wait(lock);
  if (write_error_) std::rethrow_exception(write_error_);
}

void CaseWriter::write_all() {
  hand_over_batch();
  std::unique_lock lock(mutex_);
  write_done(lock, own_state(), false);
  while (!write_error_ && (writing_ || !in_order_.empty())) help_or_wait(lock);
  if (write_error_) std::rethrow_exception(write_error_);
}

bool CaseWriter::failed_to_write() {
  std::lock_guard lock(mutex_);
  return write_error_ != nullptr;
}

void CaseWriter::put_late_warnings() {
  std::lock_guard lock(mutex_);
  for (DeckWarnings::CasePlace at : late_warnings_) warnings_.non_finite_results(at);
  late_warnings_.clear();
}

void CaseWriter::not_started() {
  std::lock_guard lock(mutex_);
  max_workers_ = static_cast<unsigned>(threads_.size());
  --live_workers_;
}

void CaseWriter::work() {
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
    format_case(*job, *w, units_, seams_, exports_, true);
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

bool CaseWriter::stop_workers() {
  std::unique_lock lock(mutex_);
  if (live_workers_ == 0) return false;
  workers_to_stop_ = no_new_workers_ = true;
  work_ready_.notify_all();
  progress_.wait(lock, [&] { return live_workers_ == 0; });
  return true;
}

void CaseWriter::format_on_caller(CaseJob& job) {
  format_case(job, own_state(), units_, seams_, exports_, false);
  if (job.out_of_memory && stop_workers()) format_case(job, own_state(), units_, seams_, exports_, false);
}

RunState& CaseWriter::own_state() {
  if (!own_state_) own_state_ = std::make_unique<RunState>();
  return *own_state_;
}

void CaseWriter::help_or_wait(std::unique_lock<std::mutex>& lock) {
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

bool CaseWriter::write_done(std::unique_lock<std::mutex>& lock, RunState& own, bool on_worker) {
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
    // Told before the lock is let go below: another thread that found the
    // next case done would otherwise write it after this one's failure (a
    // failed run then left more of the report than one thread leaves).
    if (failure) write_error_ = failure;
    if (!written) {
      job.write_on_caller = true;
      progress_.notify_all();
      return false;
    }
    std::unique_ptr<CaseJob> done = std::move(in_order_.front());
    in_order_.pop_front();
    lock.unlock();
    // Its units and the job kept for later cases, outside the lock.
    units_.give_back(std::move(done->report));
    units_.give_back(std::move(done->plot));
    std::string records = std::move(done->records);
    *done = CaseJob{};
    done->records = std::move(records);
    done->records.clear();
    lock.lock();
    if (spare_jobs_.size() < in_flight_bound() + jobs_ + kCasesPerBatch) spare_jobs_.push_back(std::move(done));
    progress_.notify_all();
  }
  return true;
}

std::unique_ptr<CaseJob> CaseWriter::new_job() {
  {
    std::lock_guard lock(mutex_);
    if (!spare_jobs_.empty()) {
      std::unique_ptr<CaseJob> job = std::move(spare_jobs_.back());
      spare_jobs_.pop_back();
      return job;
    }
  }
  return std::make_unique<CaseJob>();
}

bool CaseWriter::write_case(CaseJob& job, RunState& own, bool on_worker) {
  if (carry_ahead_ && job.runs && !settle(job, own, on_worker)) return false;
  if (job.failure) std::rethrow_exception(job.failure);
  if (!job.report) {
    // A case that never ran (the deck ended or the run stopped in its
    // records), or stopped before its report was begun: its echo alone.
    own.units.report = units_.take(RecordingUnits::kReportName);
    write_echo(job, own);
    job.report = std::move(own.units.report);
  }
  real_report_->replay_records_of(*job.report);
  if (job.plot_pages && job.plot) real_plot_->replay_records_of(*job.plot);
  if (job.exports && exports_.write) exports_.write(*job.exports);
  return true;
}

bool CaseWriter::settle(CaseJob& job, RunState& own, bool on_worker) {
  if (!truth_) truth_ = std::make_unique<CarriedRecords>(job.start.records);
  if (job.rerun || !same_carried_input(job.start.records, *truth_)) {
    job.start.records = *truth_;
    job.rerun = true;
    units_.give_back(std::move(job.report));
    units_.give_back(std::move(job.plot));
    if (on_worker) format_case(job, own, units_, seams_, exports_, true);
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

}  // namespace pyrald
