// One case of a deck kept ready to run again in memory, with some of its
// inputs set as if the deck had held them: what an optimiser or a history
// match calls thousands of times. The case starts each run from the records
// the cases before it left (kept once, when the model is made) and hands back
// the rows of the four CSV tables as cells, without writing a file: the same
// writers make them, so every figure is the one a plain run exports.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "embed/embedded_outcome.h"
#include "embed/embedded_run.h"
#include "records/unit_system.h"
#include "export/csv_writer.h"
#include "studies/case_replay.h"
#include "studies/sweep_plan.h"

namespace pyrald {

struct RunState;

// What one run of the case found.
struct ModelRun {
  // Status 0; 1 when the results hold NaN or Infinity (the warning in
  // outcome.warnings); 2 or 3 with the error, as a plain run reports it.
  EmbeddedOutcome outcome;
  TableCells summary;                    // its summary.csv row
  TableCells pattern, project, cashflow;  // their rows; left empty when not asked for
};

class CaseModel {
 public:
  // Reads the deck as a plain run does, up to the end of case 'number' (from
  // 1), and keeps the case's start. The outcome holds the warnings of the
  // records read so far, or the error that stopped the deck before the case
  // ended (a deck with fewer cases is refused). The case's own run, as the
  // deck gives it, is base(). The tables of every run are in 'units'.
  EmbeddedOutcome load(const DeckSource& deck, long number, UnitSystem units = UnitSystem::oilfield);

  // The inputs named NAME or NAME(k), as --vary names them; false with a
  // message for the user otherwise.
  static bool name_inputs(const std::vector<std::string>& names, std::vector<SweptInput>& inputs,
                          std::string& error);

  // The case with inputs[j] set to values[j]. Safe to call from several
  // threads at once. yearly: the pattern, project and cash-flow rows too.
  ModelRun evaluate(const std::vector<SweptInput>& inputs, std::span<const float> values, bool yearly) const;

  // One run per row of 'values' (inputs.size() values a row), on 'jobs'
  // threads (0: one per core); each result at its row's place. A stop
  // signal ends the rows not yet begun with the stop's status.
  std::vector<ModelRun> evaluate_many(const std::vector<SweptInput>& inputs, std::span<const float> values,
                                      bool yearly, int jobs) const;

  const ModelRun& base() const { return base_; }
  long number() const { return number_; }

 private:
  std::unique_ptr<RunState> take_state() const;
  void give_back(std::unique_ptr<RunState> st) const;

  CaseStart start_;
  long number_ = 0;
  UnitSystem units_ = UnitSystem::oilfield;
  ModelRun base_;
  // Run states not in use, for the next run: one is big to clear and build.
  mutable std::mutex mutex_;
  mutable std::vector<std::unique_ptr<RunState>> idle_;
};

}  // namespace pyrald
