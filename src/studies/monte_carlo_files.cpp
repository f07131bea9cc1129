/*
 * Receives the samples of one case after another, passes them on to the tables, and reduces each
 * case to a summary when it ends. The calls come as start, then start_case, sample and end_case
 * for each case, then close. Between them a case's figures wait in a spill, one row per sample,
 * which summarize reads back several times because later steps need the results of earlier ones.
 * Buffers are reused from case to case, so start_case has to clear what the last case left.
 */
#include "studies/monte_carlo_files.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "export/html_study.h"
#include "export/monte_carlo_charts.h"
#include "studies/monte_carlo_stats.h"
#include "records/extended_precision.h"

namespace pyrald {

// The outcome list is fixed here for the whole run; rows, counts and statistics all follow its
// order.
MonteCarloFiles::MonteCarloFiles(OutputFiles& files, std::string dir, FlowTiming timing)
    : tables_(files, std::move(dir), timing), timing_(timing), outcomes_(monte_carlo_outcomes(timing)) {}

void MonteCarloFiles::start(const std::vector<std::string>& input_names) { tables_.start(input_names); }

void MonteCarloFiles::start_case(const MonteCarloCase& c) {
  tables_.correlations(c);
  if (!figures_) figures_ = std::make_unique<SampleSpill>(outcomes_.size());
  figures_->clear();
  std::size_t codes = 0;
  // The code counts of all outcomes lie end to end in one array. Outcomes with 0, 2 and 3 code
  // texts start at slots 0, 0 and 2, five slots in all; sample walks the same offsets.
  for (const MonteCarloOutcome& o : outcomes_) codes += o.code_texts.size();
  code_counts_.assign(codes, 0);
  negatives_.assign(outcomes_.size(), 0);
  // Only the case's counters are reset; samples_ and negative_total_ run on over the whole study.
  case_samples_ = negative_ = 0;
}

void MonteCarloFiles::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                             const SweepOutcome& o) {
  tables_.sample(c, sample, inputs, o);
  std::size_t code_slot = 0;
  std::vector<float>& row = row_;
  row.resize(outcomes_.size());
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    const float v = outcomes_[i].value(o, timing_);
    const int code = outcomes_[i].code(o, timing_);
    // A code is kept apart from the figures: NaN in the spill.
    row[i] = code >= 0 ? std::nanf("") : v;
    // A sample that gave a code is counted under that code and not among the negatives, whatever
    // its value.
    if (code >= 0) ++code_counts_[code_slot + static_cast<std::size_t>(code)];
    else if (v < 0.0f) ++negatives_[i];
    code_slot += outcomes_[i].code_texts.size();
  }
  figures_->add(std::span<const float>(row));
  ++case_samples_;
  ++samples_;
  if (o.mean_dcf < 0.0f) ++negative_, ++negative_total_;
}

// Two passes over the case's figures: the summaries, then the exact
// quantiles, the deviations and the histogram of the DCF.
MonteCarloCaseSummary MonteCarloFiles::summarize(const MonteCarloCase& c) {
  const std::vector<MonteCarloOutcome>& columns = outcomes_;
  // A figure left out as a code is NaN in the spill.
  auto is_outcome_code = [&](const MonteCarloOutcome& o, float v) { return !o.code_texts.empty() && std::isnan(v); };
  // Kept from case to case with their memory: a long deck of short cases
  // sets them up once.
  std::vector<OutcomeStatistics>& stats = stats_;
  stats.resize(columns.size());
  for (OutcomeStatistics& st : stats) st.clear();
  // The first reading gathers what the statistics need before start_second. NaN is skipped only
  // for outcomes that have code texts; in the others it goes in as a figure.
  figures_->for_each_row([&](const float* row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!is_outcome_code(columns[i], row[i])) stats[i].first(row[i]);
  });
  for (OutcomeStatistics& st : stats) st.start_second();
  // Convergence of the DCF: batches of consecutive samples, and the running mean.
  const long long valued = stats[kMonteCarloDcf].count();
  const long long batch = valued / static_cast<long long>(kMonteCarloBatches);
  batches_.resize(kMonteCarloBatches);
  for (OutcomeStatistics& b : batches_) b.clear();
  // With fewer than two values per batch the span is empty. The tests for that below also keep
  // batch_of from dividing by zero.
  const std::span<OutcomeStatistics> batches(batches_.data(), batch >= 2 ? kMonteCarloBatches : 0);
  // The last batch takes the remainder: with K batches and 10K + 3 values, batch is 10 and the
  // last one gets 13.
  auto batch_of = [&](long long k) { return static_cast<std::size_t>(std::min<long long>(k / batch, kMonteCarloBatches - 1)); };
  long long seen = 0;
  ext total = 0;
  // A separate reading, because the batch size needs the count of valued samples, and the running
  // mean below needs the final mean to compare with.
  figures_->for_each_row([&](const float* row) {
    const float v = row[kMonteCarloDcf];
    if (is_outcome_code(columns[kMonteCarloDcf], v)) return;
    if (!batches.empty()) batches[batch_of(seen)].first(v);
    total += v;
    ++seen;
  });
  for (OutcomeStatistics& b : batches) b.start_second();
  const ext final_mean = valued > 0 ? total / static_cast<ext>(valued) : ext(0.0);
  ext running = 0;
  long long last_outside = 0;
  // Counting starts again so that each value falls in the same batch as before; the statistics
  // must see the same values in both phases.
  seen = 0;
  MonteCarloCaseSummary s;
  DcfChartData& dcf = s.dcf;
  {
    // Only the count and extremes are filled in: the quantiles need the reading below, which
    // itself needs the axis range for its bins.
    OutcomeSummary extremes;
    extremes.valued = stats[kMonteCarloDcf].count();
    extremes.min = stats[kMonteCarloDcf].min();
    extremes.max = stats[kMonteCarloDcf].max();
    dcf_axis_range(c, extremes, dcf.lo, dcf.hi);
  }
  dcf.bins.assign(kDcfHistogramBins, 0);
  figures_->for_each_row([&](const float* row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!is_outcome_code(columns[i], row[i])) stats[i].second(row[i]);
    const float v = row[kMonteCarloDcf];
    if (is_outcome_code(columns[kMonteCarloDcf], v)) return;
    // An infinite value has no bin, so it is left out of the histogram though the statistics still
    // receive it.
    if (std::isfinite(v)) ++dcf.bins[static_cast<std::size_t>(dcf_bin(v, dcf.lo, dcf.hi))];
    if (!batches.empty()) batches[batch_of(seen)].second(v);
    running += v;
    ++seen;
    // Remembers the latest sample at which the running mean was over 1% away from the final one.
    // Values 3, 1, 2 have running means 3, 2, 2 and a final mean of 2, so last_outside is 1 and
    // the mean settles at sample 2.
    if (ext_fabs(running / static_cast<ext>(seen) - final_mean) > PYRALD_EXT_LITERAL(0.01) * ext_fabs(final_mean)) last_outside = seen;
  });
  if (valued > 0) dcf.mean_settled_at = std::min(last_outside + 1, valued);
  if (!batches.empty()) {
    // The deviation of the batches' quantiles over the root of their number.
    auto se = [&](float OutcomeSummary::*q) {
      // For four batches with quantiles 1, 2, 3 and 4 the squares sum to 5, the deviation is
      // sqrt(5/3) = 1.29 and the error half that, 0.65.
      ext sum = 0, squares = 0;
      for (const OutcomeStatistics& b : batches) sum += b.result().*q;
      const ext mean = sum / static_cast<ext>(batches.size());
      for (const OutcomeStatistics& b : batches) squares += (b.result().*q - mean) * (b.result().*q - mean);
      return static_cast<float>(ext_sqrt(squares / static_cast<ext>(batches.size() - 1)) /
                                ext_sqrt(static_cast<ext>(batches.size())));
    };
    s.has_batches = true;
    s.dcf_p90_se = se(&OutcomeSummary::p90);
    s.dcf_p10_se = se(&OutcomeSummary::p10);
  }
  s.samples = case_samples_;
  s.negative_dcf = negative_;
  s.code_counts = code_counts_;
  s.negatives = negatives_;
  for (const OutcomeStatistics& st : stats) s.outcomes.push_back(st.result());
  dcf.summary = s.outcomes[kMonteCarloDcf];
  // The curve has at most 1000 points, fewer when fewer samples have a value. Its ends are then
  // set to the exact extremes, and a single point to the median.
  const std::size_t points = static_cast<std::size_t>(std::min<long long>(stats[kMonteCarloDcf].count(), 1000));
  dcf.curve = stats[kMonteCarloDcf].approximate_quantiles(points);
  if (points == 1) dcf.curve[0] = dcf.summary.p50;
  if (points > 1) dcf.curve.front() = dcf.summary.min, dcf.curve.back() = dcf.summary.max;
  return s;
}

void MonteCarloFiles::end_case(const MonteCarloCase& c) {
  // Summarized once, so that the tables and the page show the same figures.
  const MonteCarloCaseSummary s = summarize(c);
  tables_.end_case(c, s);
  if (page_) page_->add_case(monte_carlo_html_row(c, s, outcomes_), monte_carlo_html_section(c, s, outcomes_));
}

void MonteCarloFiles::close() { tables_.close(); }

}  // namespace pyrald
