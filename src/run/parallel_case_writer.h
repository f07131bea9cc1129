// The cases of a parallel run on their way to the files: the worker
// threads that format them and their writing in deck order.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "run/case_exports.h"
#include "run/case_loop.h"
#include "run/deck_warnings.h"
#include "run/parallel_case_start.h"
#include "run/parallel_run_seams.h"
#include "run/recording_units.h"

namespace pyrald {


// One case on its way to the files.
struct CaseJob {
  long number = 0;
  bool runs = false;  // false: the echo is all there is
  ParallelCaseStart start;
  // The case's deck records as read, 80 columns and a line end each: its
  // echo, and but for the END record (last, when it was read) its scratch copy.
  std::string records;
  std::string_view scratch_copy() const {
    const bool ended = records.size() >= kRecordBytes && records.compare(records.size() - kRecordBytes, 4, "END ") == 0;
    return std::string_view(records).substr(0, records.size() - (ended ? kRecordBytes : 0));
  }
  static constexpr std::size_t kRecordBytes = 81;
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

  std::unique_ptr<OutputUnit> report, plot;  // the records the case wrote, its echo first
  std::unique_ptr<CaseExportPiece> exports;  // what the exports make of it, when it ran to its end
  ParallelCaseStart end;                             // the records the case left
  long non_finite = 0;                       // NaN and Infinity in its report
  std::exception_ptr failure;                // what stopped a run that should not have stopped
  bool out_of_memory = false;                // its last run ran out of memory (failure holds it)
  bool rerun = false;                        // its start was found wrong: it runs again from the true one
  bool write_on_caller = false;              // a worker could not run it again: the calling thread writes it
  bool done = false;
};

// The cases on their way to the files: the worker threads that format
// them, and their writing in deck order, each held to the start the case
// before it left. Cases come in deck order through submit().
class CaseWriter {
 public:
  // report and plot are the run's files (the plot file none until a case
  // opens it); the units kept for later cases come from units. Each case's
  // export piece is made where the case runs and written after its pages.
  CaseWriter(unsigned jobs, bool carry_ahead, const ParallelRunSeams& seams, const CaseExports& exports,
             RecordingUnits& units, std::unique_ptr<OutputUnit>& report, std::unique_ptr<OutputUnit>& plot,
             DeckWarnings& warnings)
      : jobs_(jobs),
        carry_ahead_(carry_ahead),
        seams_(seams),
        exports_(exports),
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

  void join_workers();

  // A job for the next case, as new, but for the room its records took
  // (one used again, once a case written gave it back).
  std::unique_ptr<CaseJob> new_job();

  // The case is handed over with the next few (write_all hands over the rest).
  void submit(std::unique_ptr<CaseJob> job);

  // Every case, written in deck order (the failure of a write, when one
  // failed, thrown).
  void write_all();

  bool failed_to_write();

  // The warnings of NaN and Infinity that the writing found, where one
  // thread puts them (the case loop no longer adds any).
  void put_late_warnings();

 private:
  static constexpr std::size_t kCasesPerWakeUp = 16;
  // Cases are handed to the workers a few at a time: one lock, one look at
  // the workers and the files for several cases.
  static constexpr std::size_t kCasesPerBatch = 8;
  void hand_over_batch();
  std::size_t in_flight_bound() const { return in_flight_bound(jobs_); }

  // A worker's thread that could not be started.
  void not_started();

  // A worker that runs out of memory hands its case to the calling thread
  // and stops, so that the run goes on with fewer threads (down to the
  // calling thread alone) and writes what one thread writes.
  void work();

  // On the calling thread, after a case ran out of memory there: stops every
  // worker (each ends the case it has) and waits for them, so that their
  // memory is free for the one thread left. False when none was running.
  bool stop_workers();

  // A case on the calling thread; out of memory, once more with the workers stopped.
  void format_on_caller(CaseJob& job);

  RunState& own_state();

  // With the lock held: the calling thread formats the first case no worker
  // has taken, or else waits for a case to be done or written.
  // Cases handed back by workers come first.
  void help_or_wait(std::unique_lock<std::mutex>& lock);

  // With the lock held: writes the cases that are done, first in deck order
  // on, unless another thread is writing them; stops at a failed write.
  // 'own' is the writing thread's run state, for a case run again. False
  // when a worker ran out of memory running a case again: the case is left
  // to the calling thread, and the worker stops.
  bool write_done(std::unique_lock<std::mutex>& lock, RunState& own, bool on_worker);

  // False, with nothing written, when a worker ran out of memory running
  // the case again.
  bool write_case(CaseJob& job, RunState& own, bool on_worker);

  // In deck order: the case ran from the start the case before it left?
  // Otherwise it runs again, here, from that start. Then what it leaves is
  // the start of the next, and a NaN or Infinity its report holds is warned
  // of where one thread warns of it.
  // False when a worker ran out of memory running it again (nothing of it
  // settled yet: the calling thread runs it again).
  bool settle(CaseJob& job, RunState& own, bool on_worker);

  unsigned jobs_;
  bool carry_ahead_;
  const ParallelRunSeams& seams_;
  const CaseExports& exports_;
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
  std::vector<std::unique_ptr<CaseJob>> spare_jobs_;  // written, to be used again
  std::vector<std::unique_ptr<CaseJob>> batch_;       // submitted, not yet handed over (calling thread only)
  unsigned max_workers_ = 1;
  unsigned idle_workers_ = 0;     // waiting for a case
  std::vector<std::thread> threads_;  // started and joined by the calling thread only
};

}  // namespace pyrald
