// The files of a Monte Carlo run: samples.csv (one row per sample, streamed
// as the samples come), summary.csv (per case and outcome), with --correlate
// correlations.csv (per case and pair of inputs) and per case an
// S-curve and a histogram of the mean discounted cash flow,
// case<N>-dcf-scurve.svg and case<N>-dcf-histogram.svg. The figures of a
// case over its samples come computed (MonteCarloCaseSummary): these files
// only show them.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "export/monte_carlo_charts.h"
#include "export/monte_carlo_results.h"
#include "io/output_files.h"

namespace pyrald {

// An outcome of a sample as samples.csv and summary.csv have it. The
// headline standard measures (worked in double) are summarised as floats.
struct MonteCarloOutcome {
  std::string name;
  float (*value)(const SweepOutcome&, FlowTiming);
  // The index of the sample's code in code_texts, or -1 for a figure.
  int (*code)(const SweepOutcome&, FlowTiming);
  // The outcome codes, which are counted apart and left out of the figures.
  std::vector<std::string_view> code_texts;
  bool chance_of_negative = false;  // summary.csv gives the share of samples below 0
};

// The outcomes in the order of the columns, the headline measures at 'timing'.
std::vector<MonteCarloOutcome> monte_carlo_outcomes(FlowTiming timing);
inline constexpr std::size_t kMonteCarloDcf = 3;  // mean_dcf_mmusd in monte_carlo_outcomes()
// The report's figures, written to samples.csv as numbers whatever they hold.
inline constexpr std::size_t kMonteCarloReportOutcomes = 7;
inline constexpr std::size_t kMonteCarloBatches = 20;

// What summary.csv and the charts show of a case's samples.
struct MonteCarloCaseSummary {
  long long samples = 0;       // of the case
  long long negative_dcf = 0;  // samples whose mean DCF was below 0
  std::vector<OutcomeSummary> outcomes;  // one per monte_carlo_outcomes()
  std::vector<long long> code_counts;    // one per code, the outcomes' codes in order
  std::vector<long long> negatives;      // per outcome: valued samples below 0
  DcfChartData dcf;
  // The standard errors of the mean DCF's P90 and P10 by batch means: the
  // deviation of the quantiles of kMonteCarloBatches batches of consecutive
  // samples over the square root of their number; has_batches false with
  // fewer than two samples a batch.
  bool has_batches = false;
  float dcf_p90_se = 0, dcf_p10_se = 0;
};

// Before anything runs: fatal when DIR cannot take the files or a Monte
// Carlo file already there may not be replaced (see OutputFiles).
void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir);

// The tables of a Monte Carlo run kept as cells for the workbook (--xlsx):
// summary.csv whole, samples.csv up to kWorkbookSamples rows.
inline constexpr std::size_t kWorkbookSamples = 50000;  // some tens of MB of cells
struct MonteCarloWorkbookTables {
  TableCells summary, samples;
  bool samples_left_out = false;  // more samples than kWorkbookSamples
};

class MonteCarloTables {
 public:
  // The directory is made and the tables created at start().
  // The headline standard measures follow 'timing'.
  MonteCarloTables(OutputFiles& files, std::string dir, FlowTiming timing = FlowTiming::end);
  // Before start(): the rows are also kept in 'into'.
  void keep_for_workbook(MonteCarloWorkbookTables* into) { workbook_ = into; }
  void start(const std::vector<std::string>& input_names);
  // The sample's row of samples.csv.
  void sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs, const SweepOutcome& o);
  // The case's rows of correlations.csv (created with the first case that
  // has correlations: only a run with --correlate writes it).
  void correlations(const MonteCarloCase& c);
  // The case's rows of summary.csv, then its charts.
  void end_case(const MonteCarloCase& c, const MonteCarloCaseSummary& s);
  void close();

 private:
  void write_sample_row(CsvFile& f, const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                        const SweepOutcome& o);
  OutputFiles& files_;
  std::string dir_;
  std::unique_ptr<CsvFile> samples_csv_, summary_csv_, correlations_csv_;
  MonteCarloWorkbookTables* workbook_ = nullptr;
  std::vector<std::string> sample_names_;
  std::unique_ptr<CsvFile> samples_copy_, summary_copy_;
  FlowTiming timing_;
  std::vector<MonteCarloOutcome> outcomes_;
};

}  // namespace pyrald
