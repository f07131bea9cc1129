#include "econ_analysis/loan_schedule.h"

#include <algorithm>

#include "records/extended_precision.h"

namespace pyrald {

void borrow_for_year(int k, const EconData& ed, EconResults& er) {
  const EconScalars& s = ed.s;
  ProjectStreams& p = er.p;
  if (s.IBORRW == 0) return;
  const int32_t i = k + 1;
  const float r = (ext)s.RATDBT / 100.0f;
  float B = ((ext)p.TANCAP[k] + p.INTCAP[k]) * s.PCTBOR / 100.0f;
  if (!(B > 0.001f)) return;
  p.BORROW[k] = (ext)p.BORROW[k] + B;

  // Grace period: each year's interest is borrowed the year after. The
  // tables end at year 50; a first repayment year beyond them leaves no
  // repayment to size, so the walk stops there.
  int32_t j = i;
  for (; j < s.IRPAY1 && j <= kYears; ++j) {
    const float X = (ext)r * B;
    if (j + 1 <= kYears) p.BORROW[j] = (ext)p.BORROW[j] + X;
    B = (ext)B * (ext(1.0) + r);
    p.UNAMRT[j - 1] = (ext)p.UNAMRT[j - 1] + B;
  }

  const int32_t S = std::max(s.IRPAY1, i);
  const int32_t E = std::min(s.IRPAY2, static_cast<int32_t>(year_count(s.NYRS)));
  if (S > s.IRPAY2) return;  // repayment would start after its last year: borrowing only
  // Sized for every payment up to the last repayment year, even when the
  // project ends before it.
  const int32_t n = s.IRPAY2 - S + 1;
  const float P = (ext)B * r / (ext(1.0) - integer_power(ext(1.0) + r, -n));
  for (j = S; j <= E; ++j) {
    const float X = (ext)r * B;
    p.DBTINT[j - 1] = (ext)p.DBTINT[j - 1] + X;
    p.PRNPAY[j - 1] = (ext)p.PRNPAY[j - 1] + P - X;
    if (p.PRNPAY[j - 1] < 0.0f) p.PRNPAY[j - 1] = 0.0f;
    B = (ext)B - P + X;
    p.UNAMRT[j - 1] = (ext)p.UNAMRT[j - 1] + B;
  }
}

}  // namespace pyrald
