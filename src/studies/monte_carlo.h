// The Monte Carlo run: every case with economics run N times, each time with
// every uncertain input drawn, as one possible world. By default each
// low / most-likely / high triple of the analysis is drawn from the
// triangular distribution over its three values; --dist gives any real deck
// input a distribution of its own (reservoir inputs make every sample run the
// whole case). The run writes no report.
//
// C++ entry points: make_monte_carlo_plan checks the options, run_monte_carlo
// runs a plan into any sink (samples [first_sample, end_sample) of each case,
// so that a run can be split into shards whose rows join up), and
// run_monte_carlo_command (studies/monte_carlo_command.h) is the command
// line's --monte-carlo DIR.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "run/deck_warnings.h"
#include "studies/monte_carlo_draws.h"
#include "run/run_options.h"
#include "export/monte_carlo_results.h"
#include "studies/sweepable_inputs.h"
#include "records/extended_precision.h"

namespace pyrald {

// One --dist NAME=KIND(...).
struct DrawnInput {
  std::string label;  // NAME or NAME(k), upper case
  const DeckInput* input = nullptr;
  int entry = 0;
  Distribution dist;
};

// One --correlate NAME,NAME=RHO: two drawn inputs, by their places in
// monte_carlo_input_names (the default triples, then the --dist inputs), and
// the rank correlation asked.
struct CorrelatedPair {
  std::size_t a = 0, b = 0;
  float rho = 0;
};

struct MonteCarloPlan {
  long long samples = 0;  // N of each case
  uint64_t seed = 0;
  std::vector<DrawnInput> inputs;  // in the order given
  std::vector<CorrelatedPair> correlations;  // in the order given
  std::vector<std::size_t> correlated;       // the inputs of any pair, in the names' order
  std::vector<ext> target;           // their correlation matrix, correlated.size() squared
  long long first_sample = 0;      // the samples run: first_sample to end_sample - 1
  long long end_sample = -1;       // -1: to samples
  int jobs = 0;                    // threads; 0: one per core
  bool progress = false;           // a progress line on the error stream
  // Where a test steps in (a run has none): called on the thread that ran
  // it after every sample, with the case's number and the sample's.
  std::function<void(long number, long long sample)> after_sample;
};

// Parses NAME=KIND(a,b[,c]). False with a one-line message when NAME is not a
// real deck input or the distribution is not one of triangular(lo,mode,hi),
// uniform(a,b), normal(mean,sd), lognormal(mean,sd), pert(lo,mode,hi) with
// lo <= mode <= hi, a <= b, sd >= 0 and mean > 0 for the lognormal.
bool parse_dist(const std::string& text, DrawnInput& out, std::string& error);

// The whole plan: N of at least 1, every --dist, none given twice.
bool make_monte_carlo_plan(long long samples, uint64_t seed, const std::vector<std::string>& dists,
                           MonteCarloPlan& plan, std::string& error);

// The --correlate texts NAME,NAME=RHO over the plan's drawn inputs: a --dist
// input by its name, a default triple by its samples.csv column
// (oil_price_usd_bbl, fixed_cost_mmusd, ...) unless a --dist replaces it.
// False with a one-line message when a name is not one of them, a pair names one
// input twice or is given twice, RHO is not a number from -1 to 1, or the
// correlations together are not positive definite (no inputs can have them
// all; the pair at which that shows is named).
bool add_correlations(const std::vector<std::string>& texts, MonteCarloPlan& plan, std::string& error);

// The sink's input names: the default triples, then the --dist labels.
std::vector<std::string> monte_carlo_input_names(const MonteCarloPlan& plan);

// Runs the plan over the deck at 'deck'. Fatal errors of the deck are thrown
// (FatalError) as a plain run's are; warnings collects what a plain run
// would warn of. Returns the number of cases with economics that were sampled.
long run_monte_carlo(const std::string& deck, const MonteCarloPlan& plan, MonteCarloSink& sink,
                     DeckWarnings& warnings);

}  // namespace pyrald
