/*
 * Writes the tables and charts of a Monte Carlo run from figures that arrive already computed. One
 * list, from monte_carlo_outcomes(), says how each outcome is read from a sample and which values
 * are codes rather than figures; the sample columns, the summary rows and the code counts all
 * follow its order. start() creates the directory and the two main tables and must come before
 * sample() and end_case(), which use those tables unchecked. Each sample is written as it comes,
 * and end_case() then adds the case's summary rows and its two SVG charts. If a workbook is set
 * before start(), the same rows are also captured in it.
 */
#include "export/monte_carlo_export.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include "export/export_files.h"
#include "export/measure_columns.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChartRole = "Monte Carlo chart";
constexpr std::string_view kDirRole = "Monte Carlo directory";

// Nineteen columns, which each row written below must fill exactly: a summary row writes 6 cells,
// then 6 statistics, then 7 from probability_negative on, and a code row writes 6 and leaves 13
// empty. A column added here needs a cell in every one of those branches.
constexpr std::string_view kSummaryHeader[] = {
    "case", "title", "outcome", "code", "samples", "share", "mean", "sd", "sem", "p90", "p50", "p10",
    "probability_negative", "report_mean", "report_p90", "report_p10", "p90_se", "p10_se", "mean_settled_at",
};

// Must recognise every name written further down, the chart names as end_case() spells them,
// because the directory check relies on it to tell these files from others.
bool is_monte_carlo_file(std::string_view name) {
  constexpr std::string_view charts[] = {"dcf-scurve", "dcf-histogram"};
  return name == "samples.csv" || name == "summary.csv" || name == "correlations.csv" || is_case_svg(name, charts);
}

// The lambda captures nothing, so it converts to the plain function pointer that MonteCarloOutcome
// holds. The timing is ignored: these fields do not depend on it.
#define FIELD(f) [](const SweepOutcome& o, FlowTiming) { return o.f; }
constexpr int (*kNoCode)(const SweepOutcome&, FlowTiming) = [](const SweepOutcome&, FlowTiming) { return -1; };

// A code of the report's: 999 stands for a rate above 1000 % that the report
// caps, so it is counted with the codes and never taken as a figure.
int report_rate_code(const SweepOutcome& o, FlowTiming) {
  // The position found here is the index into the outcome's code_texts, so both lists must keep
  // the same order: 0.0 gives 1, which is the text "0.00".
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
  // A NaN fails both comparisons above and passes through as NaN.
  return static_cast<float>(v);
}

// NaN is returned in just the cases where headline_irr_code() gives a code, so the two must change
// together.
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

}  // namespace

// The order is relied on by position: the first kMonteCarloReportOutcomes entries are the report's
// own figures, mean_dcf_mmusd must stay at index kMonteCarloDcf, and the code texts, taken in this
// order, fix the layout of code_counts.
std::vector<MonteCarloOutcome> monte_carlo_outcomes(FlowTiming t) {
  std::string npv10 = "npv10_nominal_", payout = "payout_discounted_10_nominal_";
  npv10.append(timing_name(t)).append("_mmusd");
  payout.append(timing_name(t)).append("_yr");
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
         // 999.99 is tested first, so it is counted under its own code even if
         // report_payout_code() also has a text for it.
         return o.payout == 999.99f ? 0 : report_payout_code(o.payout, o.mean_dcf, o.economic_life).empty() ? -1 : 1;
       },
       {"999.99", kNotPaidOut}},
      {"investment_efficiency", FIELD(investment_efficiency), kNoCode, {}},
      {std::move(npv10), [](const SweepOutcome& o, FlowTiming tt) { return as_float(o.measures(tt).npv10); }, kNoCode,
       {}, true},
      {"irr_nominal_pct", headline_irr, headline_irr_code,
       {irr_code(IrrOutcome::never_negative), irr_code(IrrOutcome::never_positive), irr_code(IrrOutcome::no_root)},
       true},
      {std::move(payout),
       [](const SweepOutcome& o, FlowTiming tt) {
         const Payout& p = o.measures(tt).payout_discounted;
         return p.paid_out ? as_float(p.years) : std::nanf("");
       },
       [](const SweepOutcome& o, FlowTiming tt) { return o.measures(tt).payout_discounted.paid_out ? -1 : 0; },
       {kNotPaidOut}},
  };
}

#undef FIELD

void check_monte_carlo_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kDirRole, "Monte Carlo file", is_monte_carlo_file);
}

MonteCarloTables::MonteCarloTables(OutputFiles& files, std::string dir, FlowTiming timing)
    : files_(files), dir_(std::move(dir)), timing_(timing), outcomes_(monte_carlo_outcomes(timing)) {}

void MonteCarloTables::start(const std::vector<std::string>& input_names) {
  std::vector<std::string> header = {"case", "title", "sample"};
  for (const std::string& n : input_names) header.push_back(n);
  for (std::size_t i = 0; i < kMonteCarloReportOutcomes; ++i) header.push_back(outcomes_[i].name);
  // The codes of the report's figures named, then the headline standard
  // measures with their codes.
  header.emplace_back("report_rate_of_return_code");
  header.emplace_back("report_payout_code");
  for (std::string& n : headline_column_names(timing_)) header.push_back(std::move(n));
  const std::vector<std::string_view> views(header.begin(), header.end());
  files_.make_directory(dir_, kDirRole);
  samples_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "samples.csv").string(), views);
  summary_csv_ = CsvFile::create_new(files_, (fs::path(dir_) / "summary.csv").string(), kSummaryHeader);
  if (workbook_) {
    // The captured tables' header names must outlive the capture: kept here.
    sample_names_ = std::move(header);
    const std::vector<std::string_view> kept(sample_names_.begin(), sample_names_.end());
    samples_copy_ = CsvFile::capture(workbook_->samples, kept);
    summary_copy_ = CsvFile::capture(workbook_->summary, kSummaryHeader);
  }
  files_.begin_run();
}

void MonteCarloTables::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                              const SweepOutcome& o) {
  write_sample_row(*samples_csv_, c, sample, inputs, o);
  // The cap applies to the workbook alone; samples.csv gets every sample. The first sample past
  // the cap sets the flag and is not captured.
  if (samples_copy_ && workbook_->samples.rows < kWorkbookSamples) write_sample_row(*samples_copy_, c, sample, inputs, o);
  else if (samples_copy_) workbook_->samples_left_out = true;
}

// The cells must follow the header built in start(): case, title, sample, the inputs, the report's
// figures, their two codes, the headline measures.
void MonteCarloTables::write_sample_row(CsvFile& f, const MonteCarloCase& c, long long sample,
                                        std::span<const float> inputs, const SweepOutcome& o) {
  f.integer(c.number);
  f.text(c.title);
  // Samples are numbered from 0 in the program and from 1 in the file.
  f.integer(sample + 1);
  for (float v : inputs) {
    // An input not drawn for this case still takes its cell, so that the later columns stay under
    // their headers.
    if (std::isnan(v))
      f.empty();
    else
      f.real(v);
  }
  // A code such as 999.00 appears here as a number; the two columns after these figures name it.
  for (std::size_t i = 0; i < kMonteCarloReportOutcomes; ++i) f.real(outcomes_[i].value(o, timing_));
  f.text(report_rate_of_return_code(o.rate_of_return));
  f.text(report_payout_code(o.payout, o.mean_dcf, o.economic_life));
  write_headline_cells(f, &o, timing_);
  f.end_row();
}

namespace {

// An outcome's row: its figures; for the DCF the share below 0 and the
// report's mean and 90 % band beside them, for the standard NPV10 and IRR
// the share below 0.
void write_summary_row(CsvFile& f, const MonteCarloCase& c, const MonteCarloOutcome& column, std::size_t index,
                       const MonteCarloCaseSummary& summary) {
  const OutcomeSummary& s = summary.outcomes[index];
  const ext n = (ext)summary.samples;
  f.integer(c.number);
  f.text(c.title);
  f.text(column.name);
  f.empty();
  f.integer(s.valued);
  f.real((ext)s.valued / n);
  if (s.valued > 0) {
    f.real(s.mean);
    // One value has no spread to estimate, so the cells stay empty rather than show a 0.
    if (s.valued > 1) f.real(s.sd), f.real(s.sem);
    else f.empty(), f.empty();
    f.real(s.p90), f.real(s.p50), f.real(s.p10);
  } else {
    for (int k = 0; k < 6; ++k) f.empty();
  }
  if (index == kMonteCarloDcf) {
    f.real((ext)summary.negative_dcf / n);
    const float mean = c.base.mean_dcf;
    f.real(mean);
    // P90 is the low end and P10 the high one: a mean of 10 with a deviation of 2 gives 7.56 and
    // 12.86. The charts work out their band with the same factors, so a change here belongs there
    // too.
    f.real((ext)mean - (ext)1.22f * c.base_dcf_sd);
    f.real((ext)mean + (ext)1.43f * c.base_dcf_sd);
    if (summary.has_batches) f.real(summary.dcf_p90_se), f.real(summary.dcf_p10_se);
    else f.empty(), f.empty();
    if (summary.dcf.mean_settled_at > 0) f.integer(summary.dcf.mean_settled_at);
    else f.empty();
  } else if (column.chance_of_negative) {
    // The share is of all the case's samples, coded ones included: 90 negatives among 900 figures
    // of 1000 samples give 0.09, not 0.10.
    f.real((ext)summary.negatives[index] / n);
    for (int k = 0; k < 6; ++k) f.empty();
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
  f.real((ext)count / (ext)samples);
  for (int e = 0; e < 13; ++e) f.empty();
  f.end_row();
}

}  // namespace

void MonteCarloTables::end_case(const MonteCarloCase& c, const MonteCarloCaseSummary& s) {
  // The place in code_counts where the current outcome's codes begin. The rate of return has slots
  // 0 to 3, the payout 4 and 5, the nominal IRR 6 to 8 and the discounted payout 9; outcomes
  // without codes take none.
  std::size_t code_slot = 0;
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    for (CsvFile* f : {summary_csv_.get(), summary_copy_.get()}) {
      if (!f) continue;
      write_summary_row(*f, c, outcomes_[i], i, s);
      for (std::size_t k = 0; k < outcomes_[i].code_texts.size(); ++k)
        write_code_row(*f, c, outcomes_[i], outcomes_[i].code_texts[k], s.code_counts[code_slot + k], s.samples);
    }
    // Advanced once per outcome, outside the loop over the files, so that the table and its
    // workbook copy read the same counts.
    code_slot += outcomes_[i].code_texts.size();
  }
  samples_csv_->flush();
  summary_csv_->flush();
  files_.write_file(case_svg_path(dir_, c.number, "dcf-scurve"), dcf_scurve_svg(c, s.dcf), kChartRole);
  files_.write_file(case_svg_path(dir_, c.number, "dcf-histogram"), dcf_histogram_svg(c, s.dcf), kChartRole);
}

void MonteCarloTables::correlations(const MonteCarloCase& c) {
  if (c.correlations.empty()) return;
  // Created once and kept open, so later cases add their rows under the same header.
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
  // Null unless some case had correlations; the other two are null if start() was not called.
  if (correlations_csv_) correlations_csv_->close();
  if (samples_csv_) samples_csv_->close();
  if (summary_csv_) summary_csv_->close();
}

}  // namespace pyrald
