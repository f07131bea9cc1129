// The convergence figures of a Monte Carlo run, recomputed here from
// samples.csv: the standard errors of the mean DCF's P90 and P10 by 20
// batches of consecutive samples, and the sample from which the running
// mean stays within 1 % of the final one, as summary.csv and the S-curve
// state them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::TempDir;

// Takes its own copy, so sorting leaves the caller's samples in drawing order. The place (n - 1) *
// p falls between two sorted values and is interpolated: 100 values at p = 0.1 give 9.9, that is
// v[9] plus 0.9 of the step to v[10]. The list must not be empty.
double quantile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const double at = (v.size() - 1) * p;
  const std::size_t i = static_cast<std::size_t>(at);
  return i + 1 < v.size() ? v[i] + (at - i) * (v[i + 1] - v[i]) : v[i];
}

TEST(MonteCarloConvergence, BatchErrorsAndTheSettledMeanAreThoseOfTheSamples) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  ASSERT_EQ(testing::run_pyrald(dir.path(), {"--monte-carlo", "mc", "--samples", "2010", "--seed", "4", deck}).status,
            0);
  const testing::CsvRows samples = testing::parse_csv(read_file(dir / "mc" / "samples.csv"));
  const testing::CsvRows summary = testing::parse_csv(read_file(dir / "mc" / "summary.csv"));
  const auto column = [](const testing::CsvRows& rows, const std::string& name) {
    return static_cast<std::size_t>(std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin());
  };
  const std::size_t dcf = column(samples, "mean_dcf_mmusd");
  for (const char* number : {"1", "2"}) {
    SCOPED_TRACE(number);
    std::vector<double> v;
    // Row 0 is the header. The file's order is kept, since both the batches and the running mean
    // depend on it.
    for (std::size_t r = 1; r < samples.size(); ++r)
      if (samples[r][0] == number) v.push_back(std::stod(samples[r][dcf]));
    ASSERT_EQ(v.size(), 2010u);
    // 20 batches of 100, the last one taking the 10 left over.
    std::vector<double> p90s, p10s;
    for (std::size_t b = 0; b < 20; ++b) {
      // The last batch runs from index 1900 to the end, 110 values, so no sample is dropped.
      const std::vector<double> batch(v.begin() + b * 100, b == 19 ? v.end() : v.begin() + (b + 1) * 100);
      // P90 is the figure that 90 % of the samples exceed, hence the 0.1 quantile; P10 is the 0.9
      // one.
      p90s.push_back(quantile(batch, 0.1));
      p10s.push_back(quantile(batch, 0.9));
    }
    // Standard deviation of the batch quantiles, with n - 1 as divisor, over the root of their
    // number, here 20.
    auto se = [](const std::vector<double>& q) {
      double mean = 0, squares = 0;
      for (double x : q) mean += x / q.size();
      for (double x : q) squares += (x - mean) * (x - mean);
      return std::sqrt(squares / (q.size() - 1)) / std::sqrt(static_cast<double>(q.size()));
    };
    double mean = 0;
    for (double x : v) mean += x / v.size();
    // Counted from 1, and 1 if the running mean never leaves the band. Each sample outside moves
    // it to the next one: if the last is i = 36, sample 37, the mean is settled from 38. A return
    // into the band that does not last is thus overwritten.
    long long settled = 1;
    double running = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      running += v[i];
      if (std::abs(running / (i + 1) - mean) > 0.01 * std::abs(mean)) settled = static_cast<long long>(i) + 2;
    }
    const auto row = std::find_if(summary.begin(), summary.end(), [&](const auto& r) {
      return r[0] == number && r[2] == "mean_dcf_mmusd" && r[3].empty();
    });
    ASSERT_NE(row, summary.end());
    // The tolerance is relative, one part in 10,000 of the recomputed error.
    EXPECT_NEAR(std::stod((*row)[column(summary, "p90_se")]), se(p90s), 1e-4 * se(p90s));
    EXPECT_NEAR(std::stod((*row)[column(summary, "p10_se")]), se(p10s), 1e-4 * se(p10s));
    EXPECT_EQ(std::stoll((*row)[column(summary, "mean_settled_at")]), settled);
    EXPECT_NE(read_file(dir / "mc" / ("case" + std::string(number) + "-dcf-scurve.svg"))
                  .find("within 1 % of its final value from sample " + std::to_string(settled) + " of 2010 on"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace pyrald
