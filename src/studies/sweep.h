// The sensitivity sweep: every case of the deck run again with one input at
// a time set to each of its values, as if the deck had held the value. The
// runs write no report; the results go to the sweep directory.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/deck_warnings.h"
#include "studies/shards.h"
#include "studies/sweep_plan.h"
#include "export/sweep_results.h"

namespace pyrald {

class InputUnit;
class ProgressLine;

// What a sweep found: every case's base run and the varied runs of the part
// that was done, in order.
struct SweepComputation {
  SweepResults results;
  DeckWarnings warnings;  // the base run's, also when a fatal error stopped it
  std::string deck_name;
  bool base_done = false;     // the base run finished; a later failure is a varied run's
  SweepTaskRange range;       // the runs done, of
  std::size_t total_runs = 0;  // all runs of the whole sweep
  std::size_t inputs = 0;
};

// The sweep of the deck read from 'deck' (a file or a text) without writing
// anything. jobs: runs at a time, 0 for one per core. Fatal errors are thrown
// as a plain run throws them.
// progress: a progress line to draw, or none. after_run: where a test steps
// in (a sweep has none), called on the thread that ran it after every varied
// run, with the run's place in the list of runs.
void compute_sweep(std::unique_ptr<InputUnit> deck, const std::vector<SweptInput>& plan, int jobs,
                   SweepShard shard, SweepComputation& out, ProgressLine* progress = nullptr,
                   const std::function<void(std::size_t run)>& after_run = {});

// The line a finished sweep prints, ended by a newline.
std::string sweep_done_line(std::size_t cases, std::size_t inputs, std::size_t runs, const std::string& dir);

}  // namespace pyrald
