/*
 * Estimates the standard deviation of the discounted cash flow. Each year adds its discounted
 * spreads to one sum per source, so spreads of one source add up linearly over the years. The
 * sources are then combined as a root of squares.
 */
#include "econ_analysis/uncertainty.h"

#include <cmath>

namespace pyrald {
namespace {

long double sq(long double x) { return x * x; }

}  // namespace

void add_uncertainty_of_year(int k, float d, const ProjectStreams& p, UncertaintySums& u) {
  // Production multiplies both price and variable cost, so each one's spread is weighted by the
  // other's mean value.
  u.S1 = (long double)u.S1 + sqrtl(sq(p.SDOIL[k]) * (sq((long double)d * p.VAROPC[k]) + sq((long double)d * p.OILPRC[k])) +
                                   sq(p.OILPRD[k]) * (sq((long double)d * p.SDVARC[k]) + sq((long double)d * p.SDOPRC[k])));
  u.S2 = (long double)u.S2 + (long double)d * p.SDGASP[k] * p.GASVOL[k];
  u.S3 = (long double)u.S3 + (long double)d * p.SDFIXC[k];
  u.S4 = (long double)u.S4 + (long double)d * p.AIRINJ[k] * p.SDDRVC[k];
  u.S5 = (long double)u.S5 + (long double)d * p.SDINTC[k];
  u.S6 = (long double)u.S6 + (long double)d * p.SDTANC[k];
}

void combine_uncertainty(const UncertaintySums& u, const EconScalars& s, ResultScalars& r) {
  float K = 0.0f;
  if (r.PVTANC > 0.0f) {
    // Keeps the division by DISCMN below away from zero; the raised value stays in the results.
    if (r.DISCMN < 0.000001f) r.DISCMN = 0.000001f;
    const float A = powl(1.0L + r.DISCMN, (long double)s.DEPYRS);
    // K is the share of tangible capital left after the discounted tax relief of even
    // depreciation: at 0.10, 10 years and a tax rate of 0.5, A is 2.594 and K is 0.693.
    K = 1.0L - (long double)s.FITRAT * ((long double)A - 1.0f) / ((long double)r.DISCMN * A * s.DEPYRS);
  }
  // (1 - FITRAT) is applied once to the sum of squares.
  r.DCFSD = sqrtl(sq(K) * sq(u.S6) + (1.0L - s.FITRAT) * (sq(u.S4) + sq(u.S5) + sq(u.S3) + sq(u.S1) + sq(u.S2)));
}

}  // namespace pyrald
