// What a Monte Carlo run hands on, sample by sample: the case, the values
// drawn for it and its figures. A sink takes them in deck order and sample
// order whatever the number of threads.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "export/sweep_results.h"

namespace pyrald {

struct MonteCarloCase {
  long number = 0;    // the case's place in the deck, from 1
  std::string title;  // the case title without its padding blanks
  SweepOutcome base;  // the deck as it stands (the report's figures)
  float base_dcf_sd = 0;  // DCFSD of the report: its 90 % band is DCFAT - 1.22 and + 1.43 times it
  // --correlate: each pair of drawn inputs, the rank correlation asked and
  // the one its samples reached (over every sample of the case).
  struct Correlation {
    std::string a, b;
    float asked = 0, reached = 0;
  };
  std::vector<Correlation> correlations;
};

// One outcome over the samples of a case: mean, standard deviation, standard
// error of the mean and the P90 / P50 / P10 in the industry's sense (P90 is
// exceeded with 90 % probability: the 10 % quantile), the outcome codes left
// out.
struct OutcomeSummary {
  long long valued = 0;  // samples with a figure (not a code)
  float mean = 0, sd = 0, sem = 0;  // sd and sem need two valued samples
  float p90 = 0, p50 = 0, p10 = 0;
  float min = 0, max = 0;
};

class MonteCarloSink {
 public:
  virtual ~MonteCarloSink() = default;
  // Once, before any sample: the names of the drawn inputs, in the order
  // every sample gives their values.
  virtual void start(const std::vector<std::string>& input_names) = 0;
  virtual void start_case(const MonteCarloCase& c) = 0;
  // A value of NaN in 'inputs': the input is not drawn for this case.
  virtual void sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                      const SweepOutcome& o) = 0;
  virtual void end_case(const MonteCarloCase& c) = 0;
};

}  // namespace pyrald
