#include "export/monte_carlo_export.h"

#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include "export/export_files.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChartRole = "Monte Carlo chart";
constexpr std::string_view kDirRole = "Monte Carlo directory";

constexpr std::string_view kSummaryHeader[] = {
    "case", "title", "outcome", "code", "samples", "share", "mean", "sd", "sem", "p90", "p50", "p10",
    "probability_negative", "report_mean", "report_p90", "report_p10", "p90_se", "p10_se", "mean_settled_at",
};

bool is_monte_carlo_file(std::string_view name) {
  constexpr std::string_view charts[] = {"dcf-scurve", "dcf-histogram"};
  return name == "samples.csv" || name == "summary.csv" || name == "correlations.csv" || is_case_svg(name, charts);
}

}  // namespace

const std::vector<MonteCarloOutcome>& monte_carlo_outcomes() {
  static const std::vector<MonteCarloOutcome> columns = {
      {"oil_recovery_frac", &SweepOutcome::recovery, {}, {}},
      {"economic_life_yr", &SweepOutcome::economic_life, {}, {}},
      {"cum_atcf_mmusd", &SweepOutcome::cum_atcf, {}, {}},
      {"mean_dcf_mmusd", &SweepOutcome::mean_dcf, {}, {}},
      {"rate_of_return_pct", &SweepOutcome::rate_of_return, {1000.0f, 0.0f, -1.0f}, {"1000.00", "0.00", "-1.00"}},
      {"payout_yr", &SweepOutcome::payout, {999.99f}, {"999.99"}},
      {"investment_efficiency", &SweepOutcome::investment_efficiency, {}, {}},
  };
  return columns;
}

bool is_outcome_code(const MonteCarloOutcome& o, float v) {
  for (float code : o.codes)
    if (v == code) return true;
  return false;
}

void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kDirRole, "Monte Carlo file", is_monte_carlo_file);
}

MonteCarloTables::MonteCarloTables(OutputFiles& files, std::string dir) : files_(files), dir_(std::move(dir)) {}

void MonteCarloTables::start(const std::vector<std::string>& input_names) {
  std::vector<std::string> header = {"case", "title", "sample"};
  for (const std::string& n : input_names) header.push_back(n);
  for (const MonteCarloOutcome& o : monte_carlo_outcomes()) header.emplace_back(o.name);
  const std::vector<std::string_view> views(header.begin(), header.end());
  files_.make_directory(dir_, kDirRole);
  samples_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "samples.csv").string(), views);
  summary_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "summary.csv").string(), kSummaryHeader);
  files_.begin_run();
}

void MonteCarloTables::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                              const SweepOutcome& o) {
  CsvFile& f = *samples_csv_;
  f.integer(c.number);
  f.text(c.title);
  f.integer(sample + 1);
  for (float v : inputs) {
    if (std::isnan(v))
      f.empty();
    else
      f.real(v);
  }
  for (const MonteCarloOutcome& column : monte_carlo_outcomes()) f.real(o.*column.field);
  f.end_row();
}

namespace {

// An outcome's row: its figures, and for the DCF the share below 0 and the
// report's mean and 90 % band beside them.
void write_summary_row(CsvFile& f, const MonteCarloCase& c, const MonteCarloOutcome& column, const OutcomeSummary& s,
                       const MonteCarloCaseSummary& summary, bool dcf) {
  const long double n = (long double)summary.samples;
  f.integer(c.number);
  f.text(c.title);
  f.text(column.name);
  f.empty();
  f.integer(s.valued);
  f.real((long double)s.valued / n);
  if (s.valued > 0) {
    f.real(s.mean);
    if (s.valued > 1) f.real(s.sd), f.real(s.sem);
    else f.empty(), f.empty();
    f.real(s.p90), f.real(s.p50), f.real(s.p10);
  } else {
    for (int k = 0; k < 6; ++k) f.empty();
  }
  if (dcf) {
    f.real((long double)summary.negative_dcf / n);
    const float mean = c.base.mean_dcf;
    f.real(mean);
    f.real((long double)mean - (long double)1.22f * c.base_dcf_sd);
    f.real((long double)mean + (long double)1.43f * c.base_dcf_sd);
    if (summary.has_batches) f.real(summary.dcf_p90_se), f.real(summary.dcf_p10_se);
    else f.empty(), f.empty();
    if (summary.dcf.mean_settled_at > 0) f.integer(summary.dcf.mean_settled_at);
    else f.empty();
  } else {
    for (int k = 0; k < 7; ++k) f.empty();
  }
  f.end_row();
}

// The row of an outcome code: how many samples had it.
void write_code_row(CsvFile& f, const MonteCarloCase& c, const MonteCarloOutcome& column, std::string_view code,
                    long long count, long long samples) {
  f.integer(c.number);
  f.text(c.title);
  f.text(column.name);
  f.text(code);
  f.integer(count);
  f.real((long double)count / (long double)samples);
  for (int e = 0; e < 13; ++e) f.empty();
  f.end_row();
}

}  // namespace

void MonteCarloTables::end_case(const MonteCarloCase& c, const MonteCarloCaseSummary& s) {
  const std::vector<MonteCarloOutcome>& columns = monte_carlo_outcomes();
  std::size_t code_slot = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    write_summary_row(*summary_csv_, c, columns[i], s.outcomes[i], s, i == kMonteCarloDcf);
    for (std::size_t k = 0; k < columns[i].codes.size(); ++k, ++code_slot)
      write_code_row(*summary_csv_, c, columns[i], columns[i].code_texts[k], s.code_counts[code_slot], s.samples);
  }
  samples_csv_->flush();
  summary_csv_->flush();
  files_.write_file(case_svg_path(dir_, c.number, "dcf-scurve"), dcf_scurve_svg(c, s.dcf), kChartRole);
  files_.write_file(case_svg_path(dir_, c.number, "dcf-histogram"), dcf_histogram_svg(c, s.dcf), kChartRole);
}

void MonteCarloTables::correlations(const MonteCarloCase& c) {
  if (c.correlations.empty()) return;
  if (!correlations_csv_) {
    constexpr std::string_view header[] = {"case", "title", "input_a", "input_b", "rank_correlation_asked",
                                           "rank_correlation_reached"};
    correlations_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "correlations.csv").string(), header);
  }
  CsvFile& f = *correlations_csv_;
  for (const MonteCarloCase::Correlation& r : c.correlations) {
    f.integer(c.number);
    f.text(c.title);
    f.text(r.a);
    f.text(r.b);
    f.real(r.asked);
    f.real(r.reached);
    f.end_row();
  }
}

void MonteCarloTables::close() {
  if (correlations_csv_) correlations_csv_->close();
  if (samples_csv_) samples_csv_->close();
  if (summary_csv_) summary_csv_->close();
}

}  // namespace pyrald
