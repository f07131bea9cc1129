#include "econ_analysis/npv_profile.h"

#include "econ_analysis/discounting.h"
#include "records/extended_precision.h"

namespace pyrald {

float npv_at_rate(const EconData& ed, const EconResults& er, float rate) {
  const EconScalars& s = ed.s;
  // As the discounting pass forms them: the monetary rate from inflation and
  // discount, the running sum stored as a float each year from -STRTUP (MM$).
  const float DISCMN = (ext(1.0) + s.FINFL) * (ext(1.0) + rate) - 1.0f;
  const int n = year_count(s.NYRS);
  float cum = -startup_cost_mm(s);
  for (int k = 0; k < n; ++k) {
    const float d = discount_factor(DISCMN, k + 1, s.IDISCM);
    cum = (ext)d * er.c.ATCF[k] + cum;
  }
  return cum;
}

}  // namespace pyrald
