// The charts of one case beyond the plot pages: the after-tax cash flows by
// year and cumulated, the NPV profile over the discount rate, and the
// pattern's performance against time.
#pragma once
#include <string>
#include <vector>

#include "export/chart.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// The title a case's charts carry: the economic title for a case with
// economics, the case title otherwise; without padding blanks.
std::string chart_title(const CaseIdentity& id, const RunState& st);

// Economic cases: yearly after-tax cash flow (bars, undiscounted and
// discounted, the startup cost at year 0) and cumulative after-tax cash flow
// (lines), the payout marked on both.
std::vector<Chart> cash_flow_charts(const RunState& st);

// Economic cases: the mean discounted after-tax cash flow as the analysis
// forms it, with the discount rate r in place of DISCNT, r from 0 to 50
// percent at least; the case's own rate and its rate of return marked.
Chart npv_profile_chart(const RunState& st);

// The rates of the profile, percent, and the case's own rate among them.
std::vector<float> npv_profile_rates(const RunState& st);

// Every case with a performance schedule: oil rate, cumulative oil, air
// injected and recovery against time of one pattern. Empty without entries.
std::vector<Chart> performance_charts(const RunState& st);

std::string cash_flow_svg(const CaseIdentity& id, const RunState& st);
std::string npv_profile_svg(const CaseIdentity& id, const RunState& st);
std::string performance_svg(const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
