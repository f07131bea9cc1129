// The charts of one case beyond the plot pages: the after-tax cash flows by
// year and cumulated, the NPV profile over the discount rate, and the
// pattern's performance against time.
#pragma once
#include <string>
#include <vector>

#include "econ_analysis/standard_measures.h"
#include "export/chart.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// The title a case's charts carry: the economic title for a case with
// economics, the case title otherwise; without padding blanks.
std::string chart_title(const CaseIdentity& id, const RunState& st);

// Economic cases: yearly after-tax cash flow (bars, undiscounted and
// discounted, the startup cost at year 0) and cumulative after-tax cash flow
// (lines), the payout marked on both.
std::vector<Chart> cash_flow_charts(const RunState& st);

// Economic cases: two curves against the rate r. The standard NPV of the
// whole cash flow at the nominal rate r with the given timing, its IRR marked
// where it crosses 0; and the mean discounted after-tax cash flow as the
// analysis forms it, with r in place of DISCNT, the case's own rate and the
// printed rate of return marked. What cannot be marked is named in a note.
Chart npv_profile_chart(const RunState& st, FlowTiming timing = FlowTiming::end);

// The rates of the profile, percent, and the case's own rate among them:
// from 0 to a little beyond the IRR, the report's crossing of 0 and the
// printed rate of return, 20 to 200 percent (further for the case's rate).
std::vector<float> npv_profile_rates(const RunState& st, FlowTiming timing = FlowTiming::end);

// Every case with a performance schedule: oil rate, cumulative oil, air
// injected and recovery against time of one pattern, in the unit system's
// units. Empty without entries.
std::vector<Chart> performance_charts(const RunState& st, UnitSystem u = UnitSystem::oilfield);

std::string cash_flow_svg(const CaseIdentity& id, const RunState& st);
std::string npv_profile_svg(const CaseIdentity& id, const RunState& st, FlowTiming timing = FlowTiming::end);
std::string performance_svg(const CaseIdentity& id, const RunState& st, UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
