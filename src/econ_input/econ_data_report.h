// The economic data report: the values the case is analysed with, after the
// defaults and adjustments, on two pages.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/cost_level_factors.h"
#include "records/econ_data.h"

namespace pyrald {

// Controls, unit capital costs, loan, taxes and escalation, depreciation, and
// on a new page the prices and operating costs (costs times F3).
void print_econ_data(Writer& w, int32_t unit, const EconData& e, const char (&STTEXT)[4],
                     float DEPTH, const CostLevelFactors& f);

// The per-pattern capital schedules for pattern years 1 to NTANG and 1 to
// NINTG (no heading when the count is 0).
void print_capital_schedules(Writer& w, int32_t unit, const EconYearly& y, int32_t NTANG,
                             int32_t NINTG);

}  // namespace pyrald
