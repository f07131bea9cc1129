// The sink that gives a Monte Carlo run its files (export/monte_carlo_export.h):
// each sample's row as it comes, and at the end of a case the figures of its
// samples, computed here from a temporary file that holds them, so that a run
// of any number of samples takes the same memory.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "export/html_study_page.h"
#include "export/monte_carlo_export.h"
#include "export/monte_carlo_results.h"
#include "studies/monte_carlo_stats.h"
#include "studies/sample_spill.h"
#include "io/output_files.h"

namespace pyrald {

class MonteCarloFiles : public MonteCarloSink {
 public:
  // The directory is made and the tables created at start().
  // The headline standard measures follow 'timing'.
  MonteCarloFiles(OutputFiles& files, std::string dir, FlowTiming timing = FlowTiming::end);
  void start(const std::vector<std::string>& input_names) override;
  void start_case(const MonteCarloCase& c) override;
  void sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
              const SweepOutcome& o) override;
  void end_case(const MonteCarloCase& c) override;
  void close();
  // --html: each case's section also goes onto this page (kept by the caller).
  void show_on(HtmlStudyPage* page) { page_ = page; }
  void keep_for_workbook(MonteCarloWorkbookTables* into) { tables_.keep_for_workbook(into); }

  long long samples_written() const { return samples_; }
  // Over all cases: the samples whose mean DCF was below 0.
  long long negative_dcf() const { return negative_total_; }

 private:
  MonteCarloCaseSummary summarize(const MonteCarloCase& c);

  MonteCarloTables tables_;
  FlowTiming timing_;
  std::vector<MonteCarloOutcome> outcomes_;
  std::unique_ptr<SampleSpill> figures_;  // of the case in progress, one column per outcome
  long long case_samples_ = 0, negative_ = 0, samples_ = 0, negative_total_ = 0;
  std::vector<long long> code_counts_;
  std::vector<long long> negatives_;  // per outcome, of the case in progress
  std::vector<float> row_;            // a sample's figures, kept for its storage
  // The summaries of each outcome and of the DCF's batches, reused by every case.
  std::vector<OutcomeStatistics> stats_, batches_;
  HtmlStudyPage* page_ = nullptr;
};

}  // namespace pyrald
