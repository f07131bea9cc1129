// --correlate: Iman-Conover reordering of the drawn inputs. With 20,000
// samples the rank correlations reached (measured here from samples.csv, by
// ranks of this test's own) come within 0.02 of those asked, each input
// keeps the very values it draws without --correlate, correlations.csv
// states what was reached, parts and threads give the same files, and a set
// of correlations no inputs can have is refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "embed/embedded_monte_carlo.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

const std::string kDeck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
const std::vector<std::string> kDists = {"PORO=uniform(0.2,0.3)", "PERM=lognormal(400,150)",
                                         "DISCNT=pert(0.08,0.1,0.14)"};
const std::vector<std::string> kPairs = {"PORO,PERM=0.6", "PERM,DISCNT=-0.5", "PORO,DISCNT=0.3"};

// {case: {column: values}} of samples.csv's number columns (the code
// columns, text, left out).
std::map<std::string, std::map<std::string, std::vector<double>>> columns_of(const fs::path& samples) {
  // Values are appended in row order, so two columns of a case without empty cells line up sample
  // by sample, as rank_correlation needs. An empty cell is skipped, not read as zero.
  const testing::CsvRows rows = testing::parse_csv(read_file(samples));
  std::map<std::string, std::map<std::string, std::vector<double>>> out;
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 3; c < rows[0].size(); ++c)
      if (!rows[r][c].empty() && !rows[0][c].ends_with("_code") && rows[0][c] != "measures_timing")
        out[rows[r][0]][rows[0][c]].push_back(std::stod(rows[r][c]));
  return out;
}

// Ranks from 1, in the order of x; equal values share the mean of the places they take up. For {5,
// 7, 7, 9} the run i = 1 to j = 2 gets (1 + 2) / 2.0 + 1 = 2.5, so the ranks are 1, 2.5, 2.5, 4.
std::vector<double> ranks(const std::vector<double>& x) {
  std::vector<std::size_t> order(x.size());
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted instead of values, so that each rank can be written back to the place its
  // value came from.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
  std::vector<double> r(x.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && x[order[j + 1]] == x[order[i]]) ++j;
    for (std::size_t t = i; t <= j; ++t) r[order[t]] = (i + j) / 2.0 + 1;
    i = j + 1;
  }
  return r;
}

// The ordinary correlation coefficient taken of the ranks. Sharing places among ties keeps their
// sum, so the mean rank is (n + 1) / 2 with or without them: 10000.5 for 20,000 samples. Both
// lists must have the same length, and neither may be constant, since that would divide zero by
// zero.
double rank_correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const std::vector<double> a = ranks(x), b = ranks(y);
  const double n = static_cast<double>(a.size()), mean = (n + 1) / 2;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - mean) * (b[i] - mean);
    saa += (a[i] - mean) * (a[i] - mean);
    sbb += (b[i] - mean) * (b[i] - mean);
  }
  return sab / std::sqrt(saa * sbb);
}

// Deck, distributions and the 3 are the same in every call, so two runs differ only by the
// arguments given here. That is what lets the tests compare their files value by value.
EmbeddedOutcome run(const std::string& dir, std::vector<std::string> pairs, long long samples = 20000, int jobs = 0,
                    SweepShard shard = {}, std::string* part = nullptr) {
  return monte_carlo_embedded({kDeck, samples, 3, kDists, jobs, shard, std::move(pairs)}, dir, part);
}

TEST(MonteCarloCorrelation, RankCorrelationsAreReachedAndEveryInputKeepsItsValues) {
  TempDir dir;
  ASSERT_EQ(run((dir / "corr").string(), kPairs).status, 0);
  ASSERT_EQ(run((dir / "alone").string(), {}).status, 0);
  EXPECT_FALSE(fs::exists(dir / "alone" / "correlations.csv"));  // only with --correlate
  const auto corr = columns_of(dir / "corr" / "samples.csv"), alone = columns_of(dir / "alone" / "samples.csv");
  const testing::CsvRows reached = testing::parse_csv(read_file(dir / "corr" / "correlations.csv"));
  ASSERT_EQ(reached.size(), 1u + 2u * 3u);  // header, two cases of three pairs
  for (std::size_t r = 1; r < reached.size(); ++r) {
    const auto& row = reached[r];  // case, title, input_a, input_b, asked, reached
    const auto& c = corr.at(row[0]);
    // Measured from the samples and held against both figures of the row: loosely against the one
    // asked, which a finite sample only approaches, and tightly against the one stated as reached,
    // which describes these very samples.
    const double measured = rank_correlation(c.at(row[2]), c.at(row[3]));
    EXPECT_NEAR(measured, std::stod(row[4]), 0.02) << row[0] << " " << row[2] << "," << row[3];
    EXPECT_NEAR(measured, std::stod(row[5]), 1e-5) << row[0] << " " << row[2] << "," << row[3];
  }
  for (const auto& [number, inputs] : corr) {
    for (const char* name : {"PORO", "PERM", "DISCNT"}) {
      // Reordering may change which sample gets a value but not the values themselves, so the
      // sorted columns must be equal exactly, without a tolerance.
      std::vector<double> a = inputs.at(name), b = alone.at(number).at(name);
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << "case " << number << " " << name;
    }
    // Without --correlate the inputs are independent.
    EXPECT_LT(std::abs(rank_correlation(alone.at(number).at("PORO"), alone.at(number).at("PERM"))), 0.03);
  }
}

// A default triple is correlated through the uniform number that draws it:
// its first-year figure in samples.csv rises with it, so the figures reach
// the correlation asked and keep their values.
TEST(MonteCarloCorrelation, DefaultTriplesAreCorrelatedByTheirColumns) {
  TempDir dir;
  const std::vector<std::string> pair = {"oil_price_usd_bbl,variable_cost_usd_bbl=0.7"};
  // No distributions are passed, so the pair can only name inputs that are drawn without one.
  ASSERT_EQ(monte_carlo_embedded({kDeck, 20000, 3, {}, 0, {}, pair}, (dir / "corr").string(), nullptr).status, 0);
  ASSERT_EQ(monte_carlo_embedded({kDeck, 20000, 3, {}, 0, {}, {}}, (dir / "alone").string(), nullptr).status, 0);
  const auto corr = columns_of(dir / "corr" / "samples.csv"), alone = columns_of(dir / "alone" / "samples.csv");
  for (const auto& [number, inputs] : corr) {
    EXPECT_NEAR(rank_correlation(inputs.at("oil_price_usd_bbl"), inputs.at("variable_cost_usd_bbl")), 0.7, 0.02);
    for (const char* name : {"oil_price_usd_bbl", "variable_cost_usd_bbl"}) {
      std::vector<double> a = inputs.at(name), b = alone.at(number).at(name);
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << "case " << number << " " << name;
    }
  }
}

TEST(MonteCarloCorrelation, PartsAndThreadsGiveTheFilesOfOneRun) {
  TempDir dir;
  // The run with one job is the yardstick for both the threaded run and the merged parts.
  ASSERT_EQ(run((dir / "whole").string(), kPairs, 500, 1).status, 0);
  ASSERT_EQ(run((dir / "threads").string(), kPairs, 500, 4).status, 0);
  std::vector<std::pair<std::string, std::string>> parts;
  // The parts are made and handed over out of order, so the merge has to put the samples back in
  // sequence by itself. 500 samples do not divide evenly by three either.
  for (int i : {2, 1, 3}) {
    std::string part;
    // With an empty directory name the part comes back as text in the string, which the merge then
    // takes together with a label.
    ASSERT_EQ(run("", kPairs, 500, 2, {i, 3}, &part).status, 0);
    parts.emplace_back("part " + std::to_string(i), part);
  }
  ASSERT_EQ(merge_monte_carlo_embedded(parts, (dir / "merged").string()).status, 0);
  for (const char* file : {"samples.csv", "summary.csv", "correlations.csv", "case1-dcf-scurve.svg"}) {
    EXPECT_EQ(read_file(dir / "threads" / file), read_file(dir / "whole" / file)) << file;
    EXPECT_EQ(read_file(dir / "merged" / file), read_file(dir / "whole" / file)) << file;
  }
}

TEST(MonteCarloCorrelation, CorrelationsThatCannotBeAreRefusedBeforeAnythingRuns) {
  // Each entry fails for one reason. The first has the determinant 1 - 3 * 0.81 - 2 * 0.729 =
  // -2.888; in the second a correlation of 1 alone makes the matrix singular, whatever the others
  // are. The repeated pair is written in lower case and turned round, so it must be recognised
  // despite both. In the last the first pair names an input without a distribution, yet the
  // message must be about OILPM(1).
  const struct {
    std::vector<std::string> pairs;
    const char* message;
  } refusals[] = {
      {{"PORO,PERM=0.9", "PERM,DISCNT=0.9", "PORO,DISCNT=-0.9"},
       "--correlate PORO,DISCNT=-0.9: the correlations asked are not positive definite"},
      {{"PORO,PERM=1", "PORO,DISCNT=0.2"}, "--correlate PORO,PERM=1: the correlations asked are not positive definite"},
      {{"PORO,HNET=0.5"}, "--correlate PORO,HNET=0.5: HNET is not a --dist input"},
      {{"PORO,PORO=0.5"}, "an input is not correlated with itself"},
      {{"PORO,PERM=-1.5"}, "--correlate PORO,PERM=-1.5: RHO must be a number from -1 to 1"},
      {{"PORO,PERM=0.2", "perm,poro=0.3"}, "--correlate perm,poro=0.3: the pair PERM,PORO is given twice"},
      {{"PORO=0.2"}, "expected NAME,NAME=RHO"},
      {{"PORO,tangible_capital_mmusd=0.2", "PERM,OILPM(1)=0.1"}, "OILPM(1) is not a --dist input"},
  };
  for (const auto& r : refusals) {
    // A new directory for each entry, so a missing mc speaks for this refusal alone.
    TempDir dir;
    const EmbeddedOutcome o = run((dir / "mc").string(), r.pairs, 10);
    EXPECT_EQ(o.status, 2) << r.message;
    EXPECT_NE(o.error.find(r.message), std::string::npos) << o.error;
    EXPECT_FALSE(fs::exists(dir / "mc")) << r.message;
  }
}

}  // namespace
}  // namespace pyrald
