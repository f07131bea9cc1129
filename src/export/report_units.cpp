#include "export/report_units.h"

namespace pyrald {

bool report_rescaled_yearly_fields(const RunState& st) { return st.econ.s.IPRTEC > 0; }

// The same operations as the report's own rescaling, so that both give the
// same float.
float in_report_thousands(float v, const RunState& st) {
  return report_rescaled_yearly_fields(st) ? v : static_cast<float>((long double)v / 1000.0f);
}

float in_report_dollars(float v, const RunState& st) {
  return report_rescaled_yearly_fields(st) ? v : static_cast<float>((long double)v * 1000000.0f);
}

}  // namespace pyrald
