// Scales the one-pattern performance to the project: pattern life, patterns
// laid over the project calendar zone by zone, facilities and compressors,
// released oil, and the yearly escalation of prices and costs.
#pragma once
#include <cstdint>

#include "records/cost_level_factors.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// What the schedule reports show beside the yearly arrays.
struct ProjectBuild {
  int32_t LIFE = 0;   // last profitable pattern year (0: none)
  int32_t NACT = 0;   // project years with more than 0.01 patterns started
  float MAXOIL = 0;   // largest yearly project oil of the first zone, MB
  float MAXAIR = 0;   // largest yearly air injection of the first zone, MMCF
  float MAXWTI = 0;   // largest yearly water injection of the first zone, MB
  float WTRCAP = 0;   // water treatment capital, M$
  float GASCAP = 0;   // waste gas treatment capital, M$
  float PLTCAP = 0;   // central plant capital, M$
  float FACCAP = 0;   // total facilities capital, M$
  float HPMAX = 0;    // largest compressor horsepower reached
};

// The overhead charge of the patterns started each year, into OVHCST.
void add_new_pattern_overhead(const EconData& e, CashFlowTable& c, float F1);

// The project years from the pattern life to the released oil. Volumes stay
// in MB and MMCF and the capital unescalated.
ProjectBuild build_project_years(EconData& e, CashFlowTable& c, const CostLevelFactors& f,
                                 float DEPTH, int32_t NBZ, int32_t NTANG);

// What build_project_years leaves in the scalars, which a later case keeps
// (the per-pattern fixed costs and the base level of pre-project oil at the
// project's end), without building the years: for a case loop that learns
// where each case starts before the cases before it are computed.
void build_carried_scalars(EconData& e);

// Volumes to BBL and MCF, prices, costs and capital escalated year by year,
// the calendar years.
void escalate_project_years(EconData& e, CashFlowTable& c);

}  // namespace pyrald
