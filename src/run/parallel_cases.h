// A plain run with its cases formatted on several threads and written in
// deck order, byte for byte as one thread writes them.
//
// What a case starts from is the records the case before it left (a value
// left out keeps the last case's, the economic input's carried counts,
// whether the plot file is open), and only running
// that case tells them. So the case loop runs as ever on the calling thread,
// but with its report and plot pages discarded, which costs the computing
// alone (every case whole: its results are checked for NaN and Infinity in
// deck order, as one thread checks them); it keeps the state each case
// starts from and the case's records, which it reads in memory (the scratch
// file only gets the copy of a case longer than any before: see
// CaseCopyHook::keeps_records).
// Worker threads run each case again from that state into memory, its deck
// echo, report and plot pages, and the thread that holds the writing puts
// their bytes to the files in deck order. The console, the deck, the
// exports and every error stay with the calling thread, in the order one
// thread meets them; a case that stops the run is run again up to the write
// statement where it stopped, so the files hold what one thread leaves.
#pragma once

#include "run/case_exports.h"
#include "run/case_loop.h"
#include "run/exit_status.h"
#include "run/parallel_run_seams.h"

namespace pyrald {

// With carry_ahead (a run whose cases' figures only the workers need: the
// report, the plot file and the export pieces), the case loop runs only the part of each
// case that tells where the next one starts (run_case_carried_part), so that
// the computing too spreads over the threads: each case's start is then
// known before the case before it is computed. The results of a case, which
// that part leaves out, are taken from its run on a worker (a case without
// economics passes on those of the case before); and as each case is
// written, in deck order, the start it ran from is held to what the case
// before it left, and on any difference it runs again from that (which
// costs time only: the carried part has gone wrong).
//
// The case loop of a plain run (as run_cases) on 'jobs' threads, jobs >= 2.
//
// The threads are as many as the memory the run can get holds
// (fit_threads_to_memory). A worker that runs out of memory hands its case
// to the calling thread and stops; when the calling thread runs out of
// memory, the workers stop and it tries once more alone: only then is the
// run out of memory.
//
// The exports' piece of each case is made by the thread that runs it for
// the files and written, in deck order, right after the case's pages, as
// one thread writes them (after_case, on the calling thread, sees each case
// as the case loop ran it: with carry_ahead, its carried part only).
void run_cases_in_parallel(RunState& st, DeckWarnings& warnings, const AfterCase& after_case, unsigned jobs,
                           bool carry_ahead = false, const ParallelRunSeams* seams = nullptr,
                           const CaseExports& exports = {});

// after_case, with the exports' piece of each case made and written first
// (the case loop of one thread).
AfterCase with_exports(const AfterCase& after_case, const CaseExports& exports);


}  // namespace pyrald
