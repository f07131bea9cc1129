#include "econ_analysis/loan_schedule.h"

#include <algorithm>

#include "records/extended_precision.h"

namespace pyrald {

void borrow_for_year(int k, const EconData& ed, EconResults& er) {
  const EconScalars& s = ed.s;
  ProjectStreams& p = er.p;
  if (s.IBORRW == 0) return;
  const int32_t i = k + 1;
  const float r = (long double)s.RATDBT / 100.0f;
  float B = ((long double)p.TANCAP[k] + p.INTCAP[k]) * s.PCTBOR / 100.0f;
  if (!(B > 0.001f)) return;
  p.BORROW[k] = (long double)p.BORROW[k] + B;

  // Grace period: each year's interest is borrowed the year after. The
  // tables end at year 50; a first repayment year beyond them leaves no
  // repayment to size, so the walk stops there.
  int32_t j = i;
  for (; j < s.IRPAY1 && j <= kYears; ++j) {
    const float X = (long double)r * B;
    if (j + 1 <= kYears) p.BORROW[j] = (long double)p.BORROW[j] + X;
    B = (long double)B * (1.0L + r);
    p.UNAMRT[j - 1] = (long double)p.UNAMRT[j - 1] + B;
  }

  const int32_t S = std::max(s.IRPAY1, i);
  const int32_t E = std::min(s.IRPAY2, static_cast<int32_t>(year_count(s.NYRS)));
  if (S > s.IRPAY2) return;  // repayment would start after its last year: borrowing only
  // Sized for every payment up to the last repayment year, even when the
  // project ends before it.
  const int32_t n = s.IRPAY2 - S + 1;
  const float P = (long double)B * r / (1.0L - integer_power(1.0L + r, -n));
  for (j = S; j <= E; ++j) {
    const float X = (long double)r * B;
    p.DBTINT[j - 1] = (long double)p.DBTINT[j - 1] + X;
    p.PRNPAY[j - 1] = (long double)p.PRNPAY[j - 1] + P - X;
    if (p.PRNPAY[j - 1] < 0.0f) p.PRNPAY[j - 1] = 0.0f;
    B = (long double)B - P + X;
    p.UNAMRT[j - 1] = (long double)p.UNAMRT[j - 1] + B;
  }
}

}  // namespace pyrald
