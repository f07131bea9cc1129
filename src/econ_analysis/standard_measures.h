// The decision measures a corporate economist computes today, beside the
// economic report's own figures: NPV at nominal rates (end-of-year or
// mid-year), real NPV, the IRR of the whole cash flow with the startup cost at
// time 0, the profitability index and the payouts.
//
// They are new outputs with rules of their own, so they are worked in double
// precision from the analysis's float cash flows, and nothing of them flows
// back into the records or the report. The exports write them rounded to a
// stated number of decimals (see the *_decimals constants below).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// When in its year a year's cash flow counts: at the end (t = i, the
// convention of reserve reporting) or in the middle (t = i - 0.5).
enum class FlowTiming { end, mid };
std::string_view timing_name(FlowTiming t);

// What the user chose for the measures (--timing, --npv-rates).
struct MeasureSettings {
  FlowTiming timing = FlowTiming::end;
  // Nominal annual rates of the NPV columns, percent, in the order given.
  std::vector<double> npv_rates_pct = {0, 5, 8, 10, 12, 15, 20, 25};
};

// The headline rate: NPV10 nominal, and the rate of the profitability index
// and of the discounted payout.
inline constexpr double kHeadlineRatePct = 10;

// A project's flows in current (escalated) dollars, MM$: the startup cost
// spent at time 0 and each year's after-tax cash flow and capital (tangible,
// intangible and working) over years 1 to the economic life.
struct MeasureFlows {
  double startup = 0;
  std::vector<double> atcf;
  std::vector<double> capital;
  double inflation = 0;  // fraction a year, to deflate to real (constant) dollars
};

// The flows of a finished analysis, over years 1 to its economic life.
MeasureFlows measure_flows(const EconData& ed, const EconResults& er);

// The net present value of the whole cash flow, the startup cost included,
// at the annual rate 'rate' (a fraction). Real: every flow deflated by the
// inflation to its own time first, so that the real NPV at r equals the
// nominal NPV at (1 + r)(1 + inflation) - 1.
double net_present_value(const MeasureFlows& f, double rate, FlowTiming t, bool real = false);

enum class IrrOutcome {
  rate,            // a root was found
  never_negative,  // no flow below 0 (some above): the NPV is positive at every rate
  never_positive,  // no flow above 0: the NPV is never positive
  no_root,         // the flows change sign but the NPV does not cross 0 in the searched range
};
struct Irr {
  IrrOutcome outcome = IrrOutcome::never_positive;
  double rate = 0;             // a fraction; meaningful with IrrOutcome::rate
  bool multiple_roots = false; // the NPV crosses 0 more than once in the searched range
};
// The code of an outcome for the tables; empty for a rate.
std::string_view irr_code(IrrOutcome o);

// The searched range of the IRR, fractions: -99.9 % to 100,000 % a year.
inline constexpr double kIrrLowest = -0.999, kIrrHighest = 1000.0;

// The rate at which the NPV is 0, to 1e-12 in the rate by TOMS 748 on a
// bracket found by scanning the range. Of several roots the one nearest the
// headline rate (measured in ln(1 + r)) is taken and the flag set.
Irr internal_rate_of_return(const MeasureFlows& f, FlowTiming t, bool real = false);

// Number of sign changes between consecutive non-zero flows, the startup
// cost at time 0 first.
int sign_changes(const MeasureFlows& f);

struct Payout {
  bool paid_out = false;  // false: not paid out within the economic life
  double years = 0;       // from time 0, interpolated linearly within the year
};
// When the cumulative flow, from minus the startup cost, first turns from
// below 0 to 0 or above; 0 when it is never below 0; not paid out when it
// ends the economic life below 0. Discounted: each flow at 'rate' (a
// fraction) with the timing t; undiscounted: rate and timing are not used.
Payout payout(const MeasureFlows& f, bool discounted, double rate, FlowTiming t);

struct StandardMeasures {
  FlowTiming timing = FlowTiming::end;
  std::vector<double> rates_pct;  // as in the settings, with the headline's 10 added when missing
  std::vector<double> npv_nominal, npv_real;  // MM$, one per rate
  double npv10_nominal = 0;                   // MM$, the headline
  double pv10_capital = 0;                    // MM$, startup cost included
  bool has_profitability_index = false;       // false: no capital to divide by
  double profitability_index = 0;             // NPV10 nominal / PV10 of the capital
  Irr irr_nominal, irr_real;
  int sign_changes = 0;
  Payout payout_undiscounted, payout_discounted;  // discounted at the headline rate
};

StandardMeasures standard_measures(const MeasureFlows& f, const MeasureSettings& s);
// The rates of the NPV columns: the settings', with the headline's 10 added
// at the end when they leave it out.
std::vector<double> npv_column_rates(const MeasureSettings& s);

// The factors (1 + rate)^-t of years 1 to n at their times (end or middle of
// the year), made by products and one square root so that every system
// gives the same bits (a library's pow may round its last bit otherwise).
std::vector<double> discount_factors(double rate, std::size_t n, FlowTiming t);

// The decimals the tables write: MM$ to the dollar, rates in percent to
// 1e-6 in the rate, years and ratios to six decimals.
inline constexpr int kMoneyDecimals = 6;
inline constexpr int kPercentDecimals = 4;
inline constexpr int kYearDecimals = 6;
inline constexpr int kRatioDecimals = 6;

// A rate of the settings as it stands in a column name: "10", "7p5".
std::string rate_label(double pct);

}  // namespace pyrald
