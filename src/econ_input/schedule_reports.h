// The schedule reports: one pattern's yearly volumes, the project volumes,
// the production and injection rates, the major capital items and the
// project capital schedule. Volumes in MB and MMCF, capital unescalated.
#pragma once
#include <cstdint>

#include "econ_input/schedule_builder.h"
#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// OOIPTZ: oil in place of one burn zone, MM STB; NBZ: number of burn zones.
void print_schedule_reports(Writer& w, int32_t unit, const EconData& e, const CashFlowTable& c,
                            const ResultScalars& r, const ProjectBuild& b, float OOIPTZ,
                            int32_t NBZ);

}  // namespace pyrald
