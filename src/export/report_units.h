// The economic report divides the yearly oil, water, air and gas volumes by
// 1000 and turns the oil and gas prices back into dollars, in place, when it
// prints its yearly tables. These give the report's units either way.
#pragma once
#include "records/run_state.h"

namespace pyrald {

bool report_rescaled_yearly_fields(const RunState& st);
float in_report_thousands(float v, const RunState& st);
float in_report_dollars(float v, const RunState& st);

}  // namespace pyrald
