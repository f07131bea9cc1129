/*
 * Gathers the discounted standard deviations of the yearly inputs into running sums and turns them
 * into one spread for the cash flow. The yearly additions must all be made before the combination,
 * which adds the sums as independent, by their squares.
 */
#include "econ_analysis/uncertainty.h"

#include <cmath>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

ext sq(ext x) { return x * x; }

}  // namespace

void add_uncertainty_of_year(int k, float d, const ProjectStreams& p, UncertaintySums& u) {
  u.S1 = (ext)u.S1 + ext_sqrt(sq(p.SDOIL[k]) * (sq((ext)d * p.VAROPC[k]) + sq((ext)d * p.OILPRC[k])) +
                                   sq(p.OILPRD[k]) * (sq((ext)d * p.SDVARC[k]) + sq((ext)d * p.SDOPRC[k])));
  u.S2 = (ext)u.S2 + (ext)d * p.SDGASP[k] * p.GASVOL[k];
  u.S3 = (ext)u.S3 + (ext)d * p.SDFIXC[k];
  u.S4 = (ext)u.S4 + (ext)d * p.AIRINJ[k] * p.SDDRVC[k];
  u.S5 = (ext)u.S5 + (ext)d * p.SDINTC[k];
  u.S6 = (ext)u.S6 + (ext)d * p.SDTANC[k];
}

void combine_uncertainty(const UncertaintySums& u, const EconScalars& s, ResultScalars& r) {
  float K = 0.0f;
  if (r.PVTANC > 0.0f) {
    // At a rate of 0 both A - 1 and the divisor of K would be 0.
    if (r.DISCMN < 0.000001f) r.DISCMN = 0.000001f;
    const float A = ext_pow(ext(1.0) + r.DISCMN, (ext)s.DEPYRS);
    // With DISCMN 0.1, DEPYRS 5 and FITRAT 0.4, A is 1.6105, the discounted share of the
    // depreciation 0.758 and K about 0.697.
    K = ext(1.0) - (ext)s.FITRAT * ((ext)A - 1.0f) / ((ext)r.DISCMN * A * s.DEPYRS);
  }
  // (1 - FITRAT) is applied once to the sum of squares.
  r.DCFSD = ext_sqrt(sq(K) * sq(u.S6) + (ext(1.0) - s.FITRAT) * (sq(u.S4) + sq(u.S5) + sq(u.S3) + sq(u.S1) + sq(u.S2)));
}

}  // namespace pyrald
