// The Monte Carlo run: the generator and the distributions against their
// formulas, a deck whose triples have no spread against the plain run, the
// same files for any number of jobs and for a run split by sample ranges,
// the summary's order of P90, P50 and P10, and the options refused before
// anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "studies/monte_carlo.h"
#include "studies/monte_carlo_draws.h"
#include "studies/monte_carlo_stats.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::parse_csv_table;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Two economic cases with price records and both capital schedules. With
// 'spread' false every triple has low = most likely = high (and the oil
// rate uncertainty is too small to move a float); the oil price, whose low
// and high are always 0.8 and 1.2 times the most likely, is then pinned by a
// --dist of its own.
std::string deck(bool spread) {
  const std::string uncertainty = spread ? "3. 0. 0.1" : "3. 0. 1E-30";
  const std::string fixed = spread ? "18000. 20000. 24000." : "20000. 20000. 20000.";
  const std::string variable = spread ? "2.5 3. 3.5" : "3. 3. 3.";
  const std::string driver = spread ? "0.05 0.07 0.09" : "0.07 0.07 0.07";
  const std::string tangible = spread ? "1 80000. 100000. 130000." : "1 100000. 100000. 100000.";
  const std::string intangible = spread ? "1 40000. 50000. 60000." : "1 50000. 50000. 50000.";
  std::string s;
  for (int k = 0; k < 2; ++k) {
    s += k == 0 ? "FIRST CASE\r\n0 0 0 1\r\n1000. 500. 0.\r\n20. 500. 0.30\r\n"
                : "SECOND CASE, THICKER AND TIGHTER\r\n0 0 0 1\r\n1200. 600. 0.\r\n30. 300. 0.28\r\n";
    s += "0.70 0. 0.30\r\n25. 100. 1.05 1.0\r\n160. 8. 0. -1. 0. 0.\r\nECONOMICS\r\n";
    s += "12 42 8 1 2 1 1 1 0 0 1\r\n40. 12. 3 5\r\n0. 0. 0. 0. 0. 0.\r\n0. 0. 0. 0. 0.\r\n";
    s += uncertainty + "\r\n1. 0. 1. 0.\r\n0.1 0.05 0.125 0.046 0.46 0.1 5. 0.06\r\n";
    s += "0. 0. 0. 1985. 0.\r\n0. 0. 0.\r\n0.03 0.05 0.02 0.02 0.02 0.02\r\n";
    s += "1. 1. 1. 0. 0. 0. 0. 0. 0. 0. 0. 0.\r\n30. 30. 30.\r\n";
    s += fixed + "\r\n" + variable + "\r\n" + driver + "\r\n" + tangible + "\r\n" + intangible + "\r\nEND\r\n";
  }
  return s;
}

TEST(MonteCarloDraws, TheGeneratorIsSplitMix64) {
  // The first outputs of SplitMix64 seeded with 0, as published with it.
  EXPECT_EQ(splitmix64(0), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(splitmix64(0x9E3779B97F4A7C15ull), 0x6E789E6AA1B965F4ull);
  const DrawKey key{7, 2, 41, stream_of("PERM")};
  EXPECT_EQ(uniform01(key, 3), uniform01(key, 3));
  EXPECT_NE(uniform01(key, 3), uniform01(key, 4));
  EXPECT_NE(uniform01(key, 3), uniform01(DrawKey{7, 2, 42, stream_of("PERM")}, 3));
}

TEST(MonteCarloDraws, SampleMeansAndDeviationsMatchTheFormulas) {
  using K = Distribution::Kind;
  const Distribution cases[] = {
      {K::Uniform, 2, 5, 0},     {K::Triangular, 10, 12, 20}, {K::Triangular, 0, 0, 1},
      {K::Normal, 30, 4, 0},     {K::Lognormal, 500, 150, 0}, {K::Pert, 10, 12, 20},
      {K::Pert, 0.1f, 0.3f, 0.3f},
  };
  const int n = 200000;
  for (const Distribution& d : cases) {
    long double sum = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
      const float v = draw(d, DrawKey{11, 1, static_cast<uint64_t>(i), stream_of("X")});
      sum += v;
      sq += (long double)v * v;
    }
    const long double mean = sum / n, sd = sqrtl(sq / n - mean * mean);
    const long double se = distribution_sd(d) / sqrtl(n);
    EXPECT_NEAR((double)mean, (double)distribution_mean(d), (double)(4 * se)) << int(d.kind) << " " << d.p1;
    EXPECT_NEAR((double)sd, (double)distribution_sd(d), (double)(0.02 * distribution_sd(d))) << int(d.kind);
  }
  // No spread: the value itself, exactly.
  const DrawKey key{1, 1, 1, 1};
  EXPECT_EQ(draw({K::Triangular, 3.3f, 3.3f, 3.3f}, key), 3.3f);
  EXPECT_EQ(draw({K::Pert, 3.3f, 3.3f, 3.3f}, key), 3.3f);
  EXPECT_EQ(draw({K::Normal, 3.3f, 0, 0}, key), 3.3f);
  EXPECT_EQ(draw({K::Uniform, 3.3f, 3.3f, 0}, key), 3.3f);
  EXPECT_EQ(triangular_quantile(0.0L, 1, 2, 4), 1.0L);
  EXPECT_EQ(triangular_quantile(1.0L, 1, 2, 4), 4.0L);
}

OutcomeSummary two_passes(const std::vector<float>& values) {
  OutcomeStatistics st;
  for (float v : values) st.first(v);
  st.start_second();
  for (auto it = values.rbegin(); it != values.rend(); ++it) st.second(*it);  // any order
  return st.result();
}

TEST(MonteCarloStats, SummaryOfKnownValues) {
  const OutcomeSummary s = two_passes({10, 3, 1, 2, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(s.valued, 10);
  EXPECT_FLOAT_EQ(s.mean, 5.5f);
  EXPECT_FLOAT_EQ(s.sd, 3.0276504f);
  EXPECT_FLOAT_EQ(s.sem, 3.0276504f / std::sqrt(10.0f));
  EXPECT_FLOAT_EQ(s.p90, 1.9f);  // exceeded by 90 %: the low end
  EXPECT_FLOAT_EQ(s.p50, 5.5f);
  EXPECT_FLOAT_EQ(s.p10, 9.1f);
  EXPECT_EQ(s.min, 1.0f);
  EXPECT_EQ(s.max, 10.0f);
  const OutcomeSummary one = two_passes({-2.5f});
  EXPECT_EQ(one.p90, -2.5f);
  EXPECT_EQ(one.p10, -2.5f);
  EXPECT_EQ(one.sd, 0.0f);
}

TEST(MonteCarloStats, QuantilesInTwoPassesAreThoseOfTheSortedValues) {
  // Values that share buckets (repeats, near neighbours, both zeros) and
  // spread over signs and magnitudes.
  std::vector<float> v;
  for (uint64_t i = 0; i < 5001; ++i) {
    const long double u = uniform01(DrawKey{3, 0, i, 0}, 0);
    v.push_back(i % 7 == 0 ? 42.0f : i % 11 == 0 ? (i % 2 ? -0.0f : 0.0f) : (float)((u - 0.3L) * 1e4L * u));
  }
  std::vector<float> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  const OutcomeSummary s = two_passes(v);
  EXPECT_EQ(s.p90, quantile_of_sorted(sorted, 0.1L));
  EXPECT_EQ(s.p50, quantile_of_sorted(sorted, 0.5L));
  EXPECT_EQ(s.p10, quantile_of_sorted(sorted, 0.9L));
  EXPECT_EQ(s.min, sorted.front());
  EXPECT_EQ(s.max, sorted.back());
  for (float x : {-1e30f, -3.5f, -0.0f, 1e-40f, 7.0f, 1e30f}) EXPECT_EQ(from_order_key(order_key(x)), x == 0 ? 0.0f : x);
  EXPECT_LT(order_key(-1e30f), order_key(-3.5f));
  EXPECT_LT(order_key(-3.5f), order_key(1e-40f));
  EXPECT_LT(order_key(1e30f), order_key(std::nanf("")));
}

// The sorted keys of a short case and the bucket counts of a long one give
// the same figures and the same curve, and an object cleared for the next
// case gives what a new one gives: a run reuses one per column.
TEST(MonteCarloStats, SortedKeysAndBucketCountsAgreeAndClearingForgetsTheLastCase) {
  auto values = [](uint64_t seed, std::size_t n) {
    std::vector<float> v;
    for (uint64_t i = 0; i < n; ++i) {
      const long double u = uniform01(DrawKey{seed, 0, i, 0}, 0);
      v.push_back(i % 5 == 0 ? 42.0f : i % 13 == 0 ? -0.0f : (float)((u - 0.4L) * 1e3L * u));
    }
    return v;
  };
  auto summary_of = [](OutcomeStatistics& st, const std::vector<float>& v) {
    st.clear();
    for (float x : v) st.first(x);
    const std::vector<float> early = st.approximate_quantiles(7);  // after the first pass, too
    st.start_second();
    for (float x : v) st.second(x);
    EXPECT_EQ(st.approximate_quantiles(7), early);
    return std::make_pair(st.result(), st.approximate_quantiles(101));
  };
  for (std::size_t n : {1u, 2u, 9u, 3001u}) {
    SCOPED_TRACE(n);
    const std::vector<float> v = values(n, n);
    OutcomeStatistics exact, counted(0), reused(n / 2);
    summary_of(reused, values(99, 5000));  // a longer case before, counted
    const auto [a, curve_a] = summary_of(exact, v);
    const auto [b, curve_b] = summary_of(counted, v);
    const auto [c, curve_c] = summary_of(reused, v);
    for (const OutcomeSummary* s : {&b, &c}) {
      EXPECT_EQ(s->valued, a.valued);
      EXPECT_EQ(s->mean, a.mean);
      EXPECT_EQ(s->sd, a.sd);
      EXPECT_EQ(s->p90, a.p90);
      EXPECT_EQ(s->p50, a.p50);
      EXPECT_EQ(s->p10, a.p10);
      EXPECT_EQ(s->min, a.min);
      EXPECT_EQ(s->max, a.max);
    }
    EXPECT_EQ(curve_b, curve_a);
    EXPECT_EQ(curve_c, curve_a);
    EXPECT_EQ(counted.approximate_quantile(0.37L), exact.approximate_quantile(0.37L));
  }
}

// A case's figures from a plain run with --csv.
std::vector<std::map<std::string, std::string>> plain_figures(const TempDir& dir) {
  auto r = run_pyrald(dir.path(), {"deck.dat", "plain.txt", "--csv", "plain"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto summary = parse_csv_table(read_file(dir / "plain" / "summary.csv"));
  const auto cashflow = parse_csv_table(read_file(dir / "plain" / "cashflow.csv"));
  std::vector<std::map<std::string, std::string>> out;
  for (const auto& row : summary.rows) {
    std::map<std::string, std::string> f;
    for (const char* k : {"oil_recovery_frac", "economic_life_yr", "mean_dcf_mmusd", "rate_of_return_pct",
                          "payout_yr", "investment_efficiency"})
      f[k] = row.at(k);
    for (const auto& y : cashflow.rows)
      if (y.at("case") == row.at("case") && y.at("year") == row.at("economic_life_yr"))
        f["cum_atcf_mmusd"] = y.at("cum_cash_flow_after_tax_mmusd");
    out.push_back(f);
  }
  return out;
}

TEST(MonteCarloRun, WithoutSpreadEverySampleIsThePlainRun) {
  TempDir dir;
  write_file(dir / "deck.dat", deck(false));
  const auto plain = plain_figures(dir);
  ASSERT_EQ(plain.size(), 2u);
  // Economic draws only (samples restart after the pattern), and with a
  // reservoir input drawn too (every sample runs the whole case).
  const std::vector<std::vector<std::string>> runs = {
      {"--dist", "OILPM(1)=triangular(30,30,30)"},
      {"--dist", "OILPM(1)=pert(30,30,30)", "--dist", "SOI=uniform(0.7,0.7)", "--dist", "DISCNT=normal(0.1,0)"},
  };
  int tag = 0;
  for (const auto& extra : runs) {
    const std::string out = "mc" + std::to_string(tag++);
    std::vector<std::string> args = {"--monte-carlo", out, "--samples", "300", "--seed", "5", "deck.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = run_pyrald(dir.path(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto samples = parse_csv_table(read_file(dir / out / "samples.csv"));
    ASSERT_EQ(samples.rows.size(), 600u);
    for (const auto& row : samples.rows) {
      const auto& want = plain[std::stoul(row.at("case")) - 1];
      for (const auto& [column, value] : want)
        ASSERT_EQ(row.at(column), value) << column << " case " << row.at("case") << " sample " << row.at("sample");
    }
  }
}

TEST(MonteCarloRun, SameFilesForAnyJobsAndOrderedPercentiles) {
  TempDir dir;
  write_file(dir / "deck.dat", deck(true));
  for (const char* jobs : {"1", "4"}) {
    auto r = run_pyrald(dir.path(), {"--monte-carlo", std::string("j") + jobs, "--samples", "1000", "--seed", "9",
                                     "--jobs", jobs, "--dist", "PORO=triangular(0.25,0.3,0.33)", "deck.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("pyrald: Monte Carlo of 2 cases, 1000 samples each: 2000 samples written to j") +
                         jobs + r.out.substr(r.out.find(", mean DCF")));
  }
  for (const char* f : {"samples.csv", "summary.csv", "case1-dcf-scurve.svg", "case2-dcf-histogram.svg"})
    EXPECT_EQ(read_file(dir / "j1" / f), read_file(dir / "j4" / f)) << f;
  for (const char* f : {"case1-dcf-scurve.svg", "case1-dcf-histogram.svg"})
    EXPECT_EQ(testing::xml_problem(read_file(dir / "j1" / f)), "") << f;

  const auto summary = parse_csv_table(read_file(dir / "j1" / "summary.csv"));
  int dcf_rows = 0;
  for (const auto& row : summary.rows) {
    if (!row.at("code").empty() || row.at("p50").empty()) continue;
    const float p90 = std::stof(row.at("p90")), p50 = std::stof(row.at("p50")), p10 = std::stof(row.at("p10"));
    EXPECT_LE(p90, p50) << row.at("outcome");
    EXPECT_LE(p50, p10) << row.at("outcome");
    if (row.at("outcome") == "mean_dcf_mmusd") {
      ++dcf_rows;
      EXPECT_LT(p90, p10);  // the draws do move the DCF
      const float neg = std::stof(row.at("probability_negative"));
      EXPECT_GE(neg, 0.0f);
      EXPECT_LE(neg, 1.0f);
      EXPECT_FALSE(row.at("report_mean").empty());
    }
  }
  EXPECT_EQ(dcf_rows, 2);
}

// Collects what a run hands on, for the C++ entry point.
struct Rows : MonteCarloSink {
  std::vector<std::string> names;
  std::vector<std::string> rows;
  void start(const std::vector<std::string>& n) override { names = n; }
  void start_case(const MonteCarloCase&) override {}
  void sample(const MonteCarloCase& c, long long s, std::span<const float> in, const SweepOutcome& o) override {
    std::string r = std::to_string(c.number) + " " + std::to_string(s);
    for (float v : in) r += " " + std::to_string(v);
    r += " " + std::to_string(o.mean_dcf) + " " + std::to_string(o.payout);
    rows.push_back(r);
  }
  void end_case(const MonteCarloCase&) override {}
};

// The default triples and the figures of each sample.
struct Figures : MonteCarloSink {
  std::vector<std::vector<float>> rows;
  void start(const std::vector<std::string>&) override {}
  void start_case(const MonteCarloCase&) override {}
  void sample(const MonteCarloCase&, long long, std::span<const float> in, const SweepOutcome& o) override {
    std::vector<float> r(in.begin(), in.begin() + 7);
    for (float v : {o.mean_dcf, o.cum_atcf, o.payout, o.rate_of_return, o.economic_life, o.investment_efficiency})
      r.push_back(v);
    rows.push_back(r);
  }
  void end_case(const MonteCarloCase&) override {}
};

TEST(MonteCarloRun, TriplesDrawTheSameWithOrWithoutTheEconomicInputRerun) {
  // Without --dist a sample starts from the economic data as the analysis
  // finds it; with one, it reads the economic records again. An input drawn
  // as the deck has it changes nothing, and the triples keep their draws.
  TempDir dir;
  write_file(dir / "deck.dat", deck(true));
  auto run = [&](const std::vector<std::string>& dists) {
    MonteCarloPlan plan;
    std::string error;
    EXPECT_TRUE(make_monte_carlo_plan(300, 8, dists, plan, error)) << error;
    plan.jobs = 2;
    Figures f;
    DeckWarnings w;
    run_monte_carlo((dir / "deck.dat").string(), plan, f, w);
    return f.rows;
  };
  const auto plain = run({}), reread = run({"WPTBAS=uniform(0,0)"});
  ASSERT_EQ(plain.size(), 600u);
  EXPECT_EQ(plain, reread);
}

// A deck whose plain run warns (a stray record no read takes) gives the
// same warning and status 1 from its Monte Carlo run too.
TEST(MonteCarloRun, WarnsAndEndsWithStatusOneAsAPlainRunDoes) {
  TempDir dir;
  std::string text = deck(true);
  text.insert(text.find("\nEND") + 1, "0.5 0.5 0.5\n");
  write_file(dir / "deck.dat", text);
  const auto plain = run_pyrald(dir.path(), {"deck.dat", "plain.txt", "plot.txt"});
  ASSERT_EQ(plain.status, 1) << plain.err;
  const std::string warning = plain.err.substr(0, plain.err.find("\r\nExecution terminated"));
  ASSERT_NE(warning.find("was not read"), std::string::npos) << plain.err;
  const auto r = run_pyrald(dir.path(), {"--monte-carlo", "mc", "--samples", "10", "deck.dat"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, warning);
}

TEST(MonteCarloRun, ShardsBySampleRangeJoinUpToTheWholeRun) {
  TempDir dir;
  write_file(dir / "deck.dat", deck(true));
  MonteCarloPlan plan;
  std::string error;
  ASSERT_TRUE(make_monte_carlo_plan(700, 3, {"DISCNT=uniform(0.08,0.12)"}, plan, error)) << error;
  plan.jobs = 3;
  auto run = [&](long long first, long long end) {
    MonteCarloPlan p = plan;
    p.first_sample = first;
    p.end_sample = end;
    Rows rows;
    DeckWarnings w;
    EXPECT_EQ(run_monte_carlo((dir / "deck.dat").string(), p, rows, w), 2);
    return rows.rows;
  };
  const auto whole = run(0, -1);
  ASSERT_EQ(whole.size(), 1400u);
  const auto a = run(0, 250), b = run(250, 700);
  std::vector<std::string> joined;
  for (std::size_t c = 0; c < 2; ++c) {
    joined.insert(joined.end(), a.begin() + c * 250, a.begin() + (c + 1) * 250);
    joined.insert(joined.end(), b.begin() + c * 450, b.begin() + (c + 1) * 450);
  }
  EXPECT_EQ(joined, whole);
}

TEST(MonteCarloRun, RefusedBeforeAnythingRuns) {
  TempDir dir;
  write_file(dir / "deck.dat", deck(true));
  struct Refused {
    std::vector<std::string> args;
    const char* message;
  };
  const Refused cases[] = {
      {{"--samples", "10", "--dist", "PERMX=uniform(1,2)"}, "'PERMX' is not an input"},
      {{"--samples", "10", "--dist", "NPRJYR=uniform(1,2)"}, "is an integer"},
      {{"--samples", "10", "--dist", "PERM=triangular(5,4,3)"}, "lo is above hi"},
      {{"--samples", "10", "--dist", "PERM=triangular(3,6,5)"}, "mode is not between lo and hi"},
      {{"--samples", "10", "--dist", "PERM=uniform(5,3)"}, "a is above b"},
      {{"--samples", "10", "--dist", "PERM=normal(5,-1)"}, "sd is below 0"},
      {{"--samples", "10", "--dist", "PERM=lognormal(0,1)"}, "mean of a lognormal must be above 0"},
      {{"--samples", "10", "--dist", "PERM=normal(5)"}, "expected normal(mean,sd)"},
      {{"--samples", "10", "--dist", "PERM=weibull(5,1)"}, "is not a distribution"},
      {{"--samples", "10", "--dist", "PERM=uniform(1,x)"}, "'x' is not a number"},
      {{"--samples", "10", "--dist", "PERM=uniform(1,2)", "--dist", "perm=uniform(1,3)"}, "PERM is given twice"},
      {{"--samples", "0"}, "--samples needs a whole number from 1 to 1000000000000, not '0'"},
      {{"--samples", "-5"}, "--samples needs a whole number from 1 to 1000000000000, not '-5'"},
      {{"--samples", "10", "--seed", "x"}, "--seed needs a whole number from 0 to 18446744073709551615, not 'x'"},
  };
  for (const Refused& c : cases) {
    std::vector<std::string> args = {"--monte-carlo", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("deck.dat");
    auto r = run_pyrald(dir.path(), args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The message and the hint of every usage error, no more.
    EXPECT_EQ(r.err.substr(r.err.find('\n')), "\ntry 'pyrald --help'\n") << r.err;
    EXPECT_FALSE(fs::exists(dir / "out")) << c.message;
  }
  // A file of the run already in the directory: refused, nothing written.
  fs::create_directory(dir / "taken");
  write_file(dir / "taken" / "summary.csv", "mine");
  auto r = run_pyrald(dir.path(), {"--monte-carlo", "taken", "--samples", "10", "deck.dat"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(read_file(dir / "taken" / "summary.csv"), "mine");
  EXPECT_FALSE(fs::exists(dir / "taken" / "samples.csv"));
}

}  // namespace
}  // namespace pyrald

namespace pyrald {
namespace {

// The report caps a rate of return above 1000 % at 999: on the first case of
// plots.dat a share of the samples gets it. It is counted as a code, never
// taken as a figure, and samples.csv names it; NPV10 and the IRR are
// summarised with their chance of a negative value.
TEST(MonteCarloRun, CodesAreCountedApartAndTheHeadlineMeasuresSummarised) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  auto r = run_pyrald(dir.path(), {"--monte-carlo", "mc", "--samples", "400", "--seed", "3", deck});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto samples = parse_csv_table(read_file(dir / "mc/samples.csv"));
  long capped = 0;
  for (const auto& row : samples.rows) {
    if (row.at("case") != "1") continue;
    const bool is_999 = row.at("rate_of_return_pct") == "999";
    capped += is_999;
    EXPECT_EQ(row.at("report_rate_of_return_code"), is_999 ? "above_1000_pct_capped"
                                                    : row.at("rate_of_return_pct") == "1000" ? "no_rate_of_return"
                                                                                              : "");
    EXPECT_NE(row.at("irr_nominal_pct"), "");  // a project that pays: the whole flow's IRR exists
  }
  ASSERT_GT(capped, 0) << "the deck no longer reaches the cap";

  const auto summary = parse_csv_table(read_file(dir / "mc/summary.csv"));
  std::map<std::string, long> counted;
  bool saw_irr = false, saw_npv = false;
  for (const auto& row : summary.rows) {
    if (row.at("case") != "1") continue;
    const std::string& outcome = row.at("outcome");
    if (outcome == "rate_of_return_pct") {
      counted[row.at("code")] = std::stol(row.at("samples"));
      if (row.at("code").empty()) {
        EXPECT_LT(std::stof(row.at("p10")), 999.0f);
      }
    }
    if (outcome == "irr_nominal_pct" && row.at("code").empty()) {
      saw_irr = true;
      EXPECT_EQ(row.at("probability_negative"), "0");
    }
    if (outcome == "npv10_nominal_end_mmusd") saw_npv = !row.at("probability_negative").empty();
  }
  EXPECT_EQ(counted["999.00"], capped);
  long all = 0;
  for (const auto& [code, n] : counted) all += n;
  EXPECT_EQ(all, 400);  // the figures and every code, each sample once
  EXPECT_TRUE(saw_irr);
  EXPECT_TRUE(saw_npv);
}

}  // namespace
}  // namespace pyrald
