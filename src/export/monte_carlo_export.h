// The files of a Monte Carlo run: samples.csv (one row per sample, streamed
// as the samples come), summary.csv (per case and outcome) and per case an
// S-curve and a histogram of the mean discounted cash flow,
// case<N>-dcf-scurve.svg and case<N>-dcf-histogram.svg.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "export/csv_writer.h"
#include "export/monte_carlo_results.h"
#include "export/sample_spill.h"
#include "io/output_files.h"

namespace pyrald {

// Before anything runs: fatal when DIR cannot take the files or a Monte
// Carlo file already there may not be replaced (see OutputFiles).
void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir);

class MonteCarloFiles : public MonteCarloSink {
 public:
  // The directory is made and the tables created at start().
  // The headline standard measures follow 'timing'.
  MonteCarloFiles(OutputFiles& files, std::string dir, FlowTiming timing = FlowTiming::end);
  ~MonteCarloFiles() override;
  void start(const std::vector<std::string>& input_names) override;
  void start_case(const MonteCarloCase& c) override;
  void sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
              const SweepOutcome& o) override;
  void end_case(const MonteCarloCase& c) override;
  void close();

  long long samples_written() const { return samples_; }
  // Over all cases: the samples whose mean DCF was below 0.
  long long negative_dcf() const { return negative_total_; }

 private:
  OutputFiles& files_;
  std::string dir_;
  std::unique_ptr<CsvFile> samples_csv_, summary_csv_;
  std::unique_ptr<SampleSpill> figures_;  // of the case in progress, one column per outcome
  long long case_samples_ = 0, negative_ = 0, samples_ = 0, negative_total_ = 0;
  std::vector<long long> code_counts_;
  std::vector<long long> negatives_;  // per column, of the case in progress
  FlowTiming timing_;
  struct Columns;
  std::unique_ptr<Columns> columns_;
};

}  // namespace pyrald
