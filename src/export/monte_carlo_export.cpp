#include "export/monte_carlo_export.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

#include "export/export_files.h"
#include "export/measure_columns.h"
#include "export/monte_carlo_charts.h"
#include "export/monte_carlo_stats.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChartRole = "Monte Carlo chart";
constexpr std::string_view kDirRole = "Monte Carlo directory";

// A column of the figures; the headline standard measures (worked in double)
// are summarised as floats.
using OutcomeValue = float (*)(const SweepOutcome&, FlowTiming);
// The index of the outcome's code in code_texts, or -1 for a figure.
using OutcomeCode = int (*)(const SweepOutcome&, FlowTiming);

struct OutcomeColumn {
  std::string name;
  OutcomeValue value;
  OutcomeCode code;
  // The outcome codes, which are counted apart and left out of the figures.
  std::vector<std::string_view> code_texts;
  bool chance_of_negative = false;  // a row gives the share of samples below 0
};

#define FIELD(f) [](const SweepOutcome& o, FlowTiming) { return o.f; }
constexpr OutcomeCode kNoCode = [](const SweepOutcome&, FlowTiming) { return -1; };

// A code of the report's: 999 stands for a rate above 1000 % that the report
// caps, so it is counted with the codes and never taken as a figure.
int report_rate_code(const SweepOutcome& o, FlowTiming) {
  const float codes[] = {1000.0f, 0.0f, -1.0f, 999.0f};
  for (int k = 0; k < 4; ++k)
    if (o.rate_of_return == codes[k]) return k;
  return -1;
}

// A double of the standard measures as the statistics keep it: beyond the
// range of a float it is an infinity, never an out-of-range conversion.
float as_float(double v) {
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

float headline_irr(const SweepOutcome& o, FlowTiming t) {
  const StandardOutcome& m = o.measures(t);
  return m.irr_outcome == IrrOutcome::rate ? as_float(m.irr_pct) : std::nanf("");
}

int headline_irr_code(const SweepOutcome& o, FlowTiming t) {
  switch (o.measures(t).irr_outcome) {
    case IrrOutcome::rate: return -1;
    case IrrOutcome::never_negative: return 0;
    case IrrOutcome::never_positive: return 1;
    case IrrOutcome::no_root: return 2;
  }
  return -1;
}

std::vector<OutcomeColumn> outcome_columns(FlowTiming t) {
  const std::string timing(timing_name(t));
  return {
      {"oil_recovery_frac", FIELD(recovery), kNoCode, {}},
      {"economic_life_yr", FIELD(economic_life), kNoCode, {}},
      {"cum_atcf_mmusd", FIELD(cum_atcf), kNoCode, {}},
      {"mean_dcf_mmusd", FIELD(mean_dcf), kNoCode, {}, true},
      {"rate_of_return_pct", FIELD(rate_of_return), report_rate_code, {"1000.00", "0.00", "-1.00", "999.00"}},
      // The report's L + 1 of a project not paid out within its life is a
      // rule's artefact too, not a payout.
      {"payout_yr", FIELD(payout),
       [](const SweepOutcome& o, FlowTiming) {
         return o.payout == 999.99f ? 0 : report_payout_code(o.payout, o.mean_dcf, o.economic_life).empty() ? -1 : 1;
       },
       {"999.99", kNotPaidOut}},
      {"investment_efficiency", FIELD(investment_efficiency), kNoCode, {}},
      {"npv10_nominal_" + timing + "_mmusd",
       [](const SweepOutcome& o, FlowTiming tt) { return as_float(o.measures(tt).npv10); }, kNoCode, {},
       true},
      {"irr_nominal_pct", headline_irr, headline_irr_code,
       {irr_code(IrrOutcome::never_negative), irr_code(IrrOutcome::never_positive), irr_code(IrrOutcome::no_root)},
       true},
      {"payout_discounted_10_nominal_" + timing + "_yr",
       [](const SweepOutcome& o, FlowTiming tt) {
         const Payout& p = o.measures(tt).payout_discounted;
         return p.paid_out ? as_float(p.years) : std::nanf("");
       },
       [](const SweepOutcome& o, FlowTiming tt) { return o.measures(tt).payout_discounted.paid_out ? -1 : 0; },
       {kNotPaidOut}},
  };
}

#undef FIELD

constexpr std::size_t kDcf = 3;  // mean_dcf_mmusd in outcome_columns()
constexpr std::size_t kReportColumns = 7;  // the report's figures, written as numbers whatever they hold
constexpr std::size_t kMaxColumns = 10;

constexpr std::string_view kSummaryHeader[] = {
    "case", "title", "outcome", "code", "samples", "share", "mean", "sd", "sem", "p90", "p50", "p10",
    "probability_negative", "report_mean", "report_p90", "report_p10",
};


bool is_monte_carlo_file(std::string_view name) {
  constexpr std::string_view charts[] = {"dcf-scurve", "dcf-histogram"};
  return name == "samples.csv" || name == "summary.csv" || is_case_svg(name, charts);
}

}  // namespace

void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kDirRole, "Monte Carlo file", is_monte_carlo_file);
}

struct MonteCarloFiles::Columns {
  std::vector<OutcomeColumn> list;
};

MonteCarloFiles::MonteCarloFiles(OutputFiles& files, std::string dir, FlowTiming timing)
    : files_(files), dir_(std::move(dir)), timing_(timing), columns_(new Columns{outcome_columns(timing)}) {}

MonteCarloFiles::~MonteCarloFiles() = default;

void MonteCarloFiles::start(const std::vector<std::string>& input_names) {
  std::vector<std::string> header = {"case", "title", "sample"};
  for (const std::string& n : input_names) header.push_back(n);
  for (std::size_t i = 0; i < kReportColumns; ++i) header.emplace_back(columns_->list[i].name);
  // The codes of the report's figures named, then the headline standard
  // measures with their codes.
  header.emplace_back("report_rate_of_return_code");
  header.emplace_back("report_payout_code");
  for (std::string& n : headline_column_names(timing_)) header.push_back(std::move(n));
  const std::vector<std::string_view> views(header.begin(), header.end());
  files_.make_directory(dir_, kDirRole);
  samples_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "samples.csv").string(), views);
  summary_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "summary.csv").string(), kSummaryHeader);
  files_.begin_run();
}

void MonteCarloFiles::start_case(const MonteCarloCase&) {
  if (!figures_) figures_ = std::make_unique<SampleSpill>(columns_->list.size());
  figures_->clear();
  code_counts_.assign(16, 0);
  negatives_.assign(columns_->list.size(), 0);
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
  const std::vector<OutcomeColumn>& columns = columns_->list;
  std::size_t code_slot = 0;
  float row[kMaxColumns];
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const float v = columns[i].value(o, timing_);
    if (i < kReportColumns) f.real(v);
    row[i] = v;
    const int code = columns[i].code(o, timing_);
    if (code >= 0) ++code_counts_[code_slot + static_cast<std::size_t>(code)];
    code_slot += columns[i].code_texts.size();
    // A code is kept apart from the figures: NaN in the spill.
    if (code >= 0) row[i] = std::nanf("");
    if (code < 0 && v < 0.0f) ++negatives_[i];
  }
  figures_->add(std::span<const float>(row, columns.size()));
  f.text(report_rate_of_return_code(o.rate_of_return));
  f.text(report_payout_code(o.payout, o.mean_dcf, o.economic_life));
  write_headline_cells(f, &o, timing_);
  f.end_row();
  ++case_samples_;
  ++samples_;
  if (o.mean_dcf < 0.0f) ++negative_, ++negative_total_;
}

void MonteCarloFiles::end_case(const MonteCarloCase& c) {
  CsvFile& f = *summary_csv_;
  const std::vector<OutcomeColumn>& columns = columns_->list;
  const long double n = (long double)case_samples_;
  // A figure left out as a code is NaN in the spill.
  auto is_code = [&](std::size_t i, float v) { return columns[i].code != kNoCode && std::isnan(v); };
  // Two passes over the case's figures: the summaries, then the exact
  // quantiles, the deviations and the histogram of the DCF.
  std::vector<OutcomeStatistics> stats(columns.size());
  figures_->for_each_row([&](const float* row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!is_code(i, row[i])) stats[i].first(row[i]);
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
      if (!is_code(i, row[i])) stats[i].second(row[i]);
    if (std::isfinite(row[kDcf]))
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
    } else if (columns[i].chance_of_negative) {
      f.real((long double)negatives_[i] / n);
      for (int k = 0; k < 3; ++k) f.empty();
    } else {
      for (int k = 0; k < 4; ++k) f.empty();
    }
    f.end_row();
    for (std::size_t k = 0; k < columns[i].code_texts.size(); ++k, ++code_slot) {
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
