// The pattern reports: the pattern summary, the optional recovery table and
// the production/injection table, all for one pattern and one burn zone.
#pragma once

#include "io/writer.h"
#include "records/reservoir_records.h"
#include "records/schedule_record.h"

namespace pyrald {

// Printed for every case; a case that did not run the model gets its headings
// with no rows.
void OUTR(Writer& w, const CaseControl& cc, const ReservoirData& res, const PatternScalars& pat,
          const Schedule& sched);

}  // namespace pyrald
