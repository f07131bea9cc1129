#include "export/monte_carlo_export.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include "export/export_files.h"
#include "export/monte_carlo_charts.h"
#include "export/monte_carlo_stats.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChartRole = "Monte Carlo chart";
constexpr std::string_view kDirRole = "Monte Carlo directory";

struct OutcomeColumn {
  std::string_view name;
  float SweepOutcome::*field;
  // The outcome codes, which are counted apart and left out of the figures.
  std::vector<float> codes;
  std::vector<std::string_view> code_texts;
};

const std::vector<OutcomeColumn>& outcome_columns() {
  static const std::vector<OutcomeColumn> columns = {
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

constexpr std::size_t kDcf = 3;  // mean_dcf_mmusd in outcome_columns()

constexpr std::string_view kSummaryHeader[] = {
    "case", "title", "outcome", "code", "samples", "share", "mean", "sd", "sem", "p90", "p50", "p10",
    "probability_negative", "report_mean", "report_p90", "report_p10",
};

bool is_code(const OutcomeColumn& c, float v) {
  for (float code : c.codes)
    if (v == code) return true;
  return false;
}

bool is_monte_carlo_file(std::string_view name) {
  constexpr std::string_view charts[] = {"dcf-scurve", "dcf-histogram"};
  return name == "samples.csv" || name == "summary.csv" || is_case_svg(name, charts);
}

}  // namespace

void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kDirRole, "Monte Carlo file", is_monte_carlo_file);
}

MonteCarloFiles::MonteCarloFiles(OutputFiles& files, std::string dir) : files_(files), dir_(std::move(dir)) {}

void MonteCarloFiles::start(const std::vector<std::string>& input_names) {
  std::vector<std::string> header = {"case", "title", "sample"};
  for (const std::string& n : input_names) header.push_back(n);
  for (const OutcomeColumn& o : outcome_columns()) header.emplace_back(o.name);
  const std::vector<std::string_view> views(header.begin(), header.end());
  files_.make_directory(dir_, kDirRole);
  samples_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "samples.csv").string(), views);
  summary_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "summary.csv").string(), kSummaryHeader);
  files_.begin_run();
}

void MonteCarloFiles::start_case(const MonteCarloCase&) {
  if (!figures_) figures_ = std::make_unique<SampleSpill>(outcome_columns().size());
  figures_->clear();
  code_counts_.assign(8, 0);
  case_samples_ = negative_ = 0;
}

void MonteCarloFiles::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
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
  const std::vector<OutcomeColumn>& columns = outcome_columns();
  std::size_t code_slot = 0;
  float row[8];
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const float v = o.*columns[i].field;
    f.real(v);
    row[i] = v;
    for (std::size_t k = 0; k < columns[i].codes.size(); ++k, ++code_slot)
      if (v == columns[i].codes[k]) ++code_counts_[code_slot];
  }
  figures_->add(std::span<const float>(row, columns.size()));
  f.end_row();
  ++case_samples_;
  ++samples_;
  if (o.mean_dcf < 0.0f) ++negative_, ++negative_total_;
}

void MonteCarloFiles::end_case(const MonteCarloCase& c) {
  CsvFile& f = *summary_csv_;
  const std::vector<OutcomeColumn>& columns = outcome_columns();
  const long double n = (long double)case_samples_;
  // Two passes over the case's figures: the summaries, then the exact
  // quantiles, the deviations and the histogram of the DCF.
  std::vector<OutcomeStatistics> stats(columns.size());
  figures_->for_each_row([&](const float* row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!is_code(columns[i], row[i])) stats[i].first(row[i]);
  });
  for (OutcomeStatistics& st : stats) st.start_second();
  DcfChartData dcf;
  {
    OutcomeSummary extremes;
    extremes.valued = stats[kDcf].count();
    extremes.min = stats[kDcf].min();
    extremes.max = stats[kDcf].max();
    dcf_axis_range(c, extremes, dcf.lo, dcf.hi);
  }
  dcf.bins.assign(kDcfHistogramBins, 0);
  figures_->for_each_row([&](const float* row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!is_code(columns[i], row[i])) stats[i].second(row[i]);
    if (!is_code(columns[kDcf], row[kDcf]) && std::isfinite(row[kDcf]))
      ++dcf.bins[static_cast<std::size_t>(dcf_bin(row[kDcf], dcf.lo, dcf.hi))];
  });
  std::size_t code_slot = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const OutcomeSummary s = stats[i].result();
    if (i == kDcf) dcf.summary = s;
    f.integer(c.number);
    f.text(c.title);
    f.text(columns[i].name);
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
    if (i == kDcf) {
      f.real((long double)negative_ / n);
      const float mean = c.base.mean_dcf;
      f.real(mean);
      f.real((long double)mean - (long double)1.22f * c.base_dcf_sd);
      f.real((long double)mean + (long double)1.43f * c.base_dcf_sd);
    } else {
      for (int k = 0; k < 4; ++k) f.empty();
    }
    f.end_row();
    for (std::size_t k = 0; k < columns[i].codes.size(); ++k, ++code_slot) {
      f.integer(c.number);
      f.text(c.title);
      f.text(columns[i].name);
      f.text(columns[i].code_texts[k]);
      f.integer(code_counts_[code_slot]);
      f.real((long double)code_counts_[code_slot] / n);
      for (int e = 0; e < 10; ++e) f.empty();
      f.end_row();
    }
  }
  samples_csv_->flush();
  summary_csv_->flush();
  const std::size_t points = static_cast<std::size_t>(std::min<long long>(stats[kDcf].count(), 1000));
  dcf.curve = stats[kDcf].approximate_quantiles(points);
  if (points == 1) dcf.curve[0] = dcf.summary.p50;
  if (points > 1) dcf.curve.front() = dcf.summary.min, dcf.curve.back() = dcf.summary.max;
  files_.write_file(case_svg_path(dir_, c.number, "dcf-scurve"), dcf_scurve_svg(c, dcf), kChartRole);
  files_.write_file(case_svg_path(dir_, c.number, "dcf-histogram"), dcf_histogram_svg(c, dcf), kChartRole);
}

void MonteCarloFiles::close() {
  if (samples_csv_) samples_csv_->close();
  if (summary_csv_) summary_csv_->close();
}

}  // namespace pyrald
