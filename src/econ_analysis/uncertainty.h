// The spread of the mean discounted cash flow: first-order sums of the
// discounted standard deviations of the uncertain inputs, gathered year by
// year, and their combination into DCFSD.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"
#include "records/extended_precision.h"

namespace pyrald {

struct UncertaintySums {
  float S1 = 0;  // oil margin from volume, price and variable cost
  float S2 = 0;  // gas sales (the gas volume is always 0)
  float S3 = 0;  // fixed operating cost
  float S4 = 0;  // driver cost, weighted with the air volume
  float S5 = 0;  // intangible capital
  float S6 = 0;  // tangible capital
};

// Adds year k + 1 (index k) with its present-value factor d. Years are added
// as fully correlated: their deviations add, not their squares.
void add_uncertainty_of_year(int k, float d, const ProjectStreams& p, UncertaintySums& u);

// DCFSD from the sums. Tangible capital counts through the share K that the
// depreciation's tax shield does not return; DISCMN is raised to 1e-6 when
// below it (nothing reads it afterwards).
void combine_uncertainty(const UncertaintySums& u, const EconScalars& s, ResultScalars& r);

// The confidence values of the profitability report.
inline float confidence_90(const ResultScalars& r) { return (ext)r.DCFAT - (ext)1.22f * r.DCFSD; }
inline float confidence_10(const ResultScalars& r) { return (ext)r.DCFAT + (ext)1.43f * r.DCFSD; }

}  // namespace pyrald
