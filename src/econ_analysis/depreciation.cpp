#include "econ_analysis/depreciation.h"

#include <algorithm>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// Five-year recovery percentages by the calendar year placed in service.
constexpr float kEarly[5] = {0.15f, 0.22f, 0.21f, 0.21f, 0.21f};  // 1981 to 1984
constexpr float k1985[5] = {0.18f, 0.33f, 0.25f, 0.16f, 0.08f};
constexpr float kLater[5] = {0.20f, 0.32f, 0.24f, 0.16f, 0.08f};  // 1986 on

// The last year of a straight-line schedule, i + T - 1 truncated toward zero,
// not beyond `last`. A value below 1 (or not a number) gives no year.
int32_t straight_line_end(int32_t i, float T, int32_t last) {
  const ext e = (ext)i + T - 1.0f;
  if (e >= last) return last;
  if (!(e >= ext(1.0))) return 0;
  return static_cast<int32_t>(e);
}

}  // namespace

float acrs_fraction(float year_in_service, int k) {
  if (k < 0 || k > 4) return 0.0f;
  // The calendar year counts truncated to a whole year: 1980.5 falls in no
  // schedule.
  if (year_in_service >= 1986.0f) return kLater[k];
  if (year_in_service >= 1985.0f) return k1985[k];
  if (year_in_service >= 1981.0f) return kEarly[k];
  return 0.0f;
}

void depreciate_year(int k, const EconData& ed, EconResults& er) {
  const EconScalars& s = ed.s;
  ProjectStreams& p = er.p;
  CashFlowTable& c = er.c;
  if (p.TANCAP[k] > 0.0f) {
    const int32_t i = k + 1;
    const float T = s.DEPYRS;
    const float C = p.TANCAP[k];
    const float placed = c.YEARS[k];
    const bool accelerated = s.IDEPRM == 1;
    const int32_t last = year_count(s.NYRS);
    // Capital placed in service before 1981 is depreciated on the straight
    // line even under the accelerated method.
    const int32_t E = accelerated && placed >= 1981.0f ? std::min(i + 4, last) : straight_line_end(i, T, last);
    for (int32_t j = i; j <= E; ++j) {
      float& d = c.DEPREC[j - 1];
      if (placed <= 1980.0f || !accelerated) {
        d = (ext)d + (ext)C / T;
      } else {
        const float f = acrs_fraction(placed, j - i);
        if (f != 0.0f) d = (ext)d + (ext)C * f;
      }
    }
  }
  c.INTDEP[k] = (ext)p.INTCAP[k] + c.DEPREC[k];
}

}  // namespace pyrald
