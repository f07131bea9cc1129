// Depreciation of one year's tangible capital over this and later years
// (straight line or the five-year accelerated cost recovery schedules) and the
// year's deduction of intangibles plus depreciation.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Year k + 1 (index k); adds to DEPREC of years k + 1 to the end of the
// schedule (cut off at NYRS) and sets INTDEP of year k + 1.
void depreciate_year(int k, const EconData& ed, EconResults& er);

// Share of the capital recovered k years after the year it was placed in
// service (0 to 4) under the accelerated schedule of that calendar year; 0 where
// no schedule applies.
float acrs_fraction(float year_in_service, int k);

}  // namespace pyrald
