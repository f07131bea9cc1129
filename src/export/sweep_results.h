// What a sensitivity sweep found: for every case of the deck its base run and
// the runs with each varied input at each of its values.
#pragma once
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "econ_analysis/standard_measures.h"

namespace pyrald {

// The headline standard measures of one run under one timing (double, as
// the standard measures are worked; see econ_analysis/standard_measures.h).
struct StandardOutcome {
  double npv10 = std::numeric_limits<double>::quiet_NaN();  // NPV10 nominal, MM$
  IrrOutcome irr_outcome = IrrOutcome::never_positive;
  double irr_pct = 0;            // IRR nominal, percent, with IrrOutcome::rate
  Payout payout_discounted;      // at 10 % nominal
};

// The figures a sweep compares, as the reports print them, and the headline
// standard measures under both timings (the tables show the one asked for).
struct SweepOutcome {
  float recovery = 0;  // pattern oil recovery at the end of the schedule, fraction
  bool economics = false;  // the economic steps ran; the figures below are set
  float economic_life = 0;  // ECLIFE, years
  float cum_atcf = 0;       // cumulative after-tax cash flow at the economic life, MM$
  float mean_dcf = 0;       // DCFAT, the mean discounted after-tax cash flow, MM$
  float rate_of_return = 0;  // RORPCT, percent (or its outcome code)
  float payout = 0;          // PAYOUT, years (999.99: none within the project)
  float investment_efficiency = 0;  // INVEFF
  std::array<StandardOutcome, 2> standard;  // by FlowTiming: end, mid
  const StandardOutcome& measures(FlowTiming t) const { return standard[t == FlowTiming::end ? 0 : 1]; }
};

struct SweepRun {
  float value = 0;  // the input's value in this run, as set
  float value_used = 0;    // what the computation took, after the checks and adjustments (deck units)
  bool has_used = false;   // the run reached the checks of the input's record
  SweepOutcome outcome;
};

// One varied input of one case.
struct SweepSeries {
  std::string label;     // NAME or NAME(k)
  float as_read = 0;     // its value in the base run, as its record was read
  bool was_read = false;  // the case reached the input's record at all
  float used = 0;         // its base value: as given (above 0), else the default the checks put in
  bool was_used = false;  // the base run reached those checks
  std::vector<SweepRun> runs;  // FROM to TO
  // Not empty: another input or record of the case overrides this one, which
  // so has no effect (why, "the tangible capital schedule gives pattern year
  // 1"); the charts leave it out with this note.
  std::string no_effect;
};

struct SweepCase {
  long number = 0;      // the case's place in the deck, from 1
  std::string title;    // the case title without its padding blanks
  SweepOutcome base;    // the deck as it stands
  std::vector<SweepSeries> inputs;  // in the order of the command line
};

struct SweepResults {
  std::vector<SweepCase> cases;
};

}  // namespace pyrald
