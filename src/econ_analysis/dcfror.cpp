// The layout texts of the rate-of-return trace have a copy in the analysis
// cross-check, tools/econ_pages.py (TRACE_HEAD, TRACE_ROW); change them together.
#include "econ_analysis/dcfror.h"

#include <algorithm>
#include <cmath>

#include "records/checked_power.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr int kMaxSteps = 20;

// Whether the non-zero flows change sign somewhere. False also when all are
// zero (`any_nonzero` tells that apart).
bool changes_sign(const Yearly& ATCF, int N, bool& any_nonzero) {
  int first = 0;
  while (first < N && ATCF[first] == 0.0f) ++first;
  any_nonzero = first < N;
  int changes = 0;
  float last = any_nonzero ? ATCF[first] : 0.0f;
  for (int j = first + 1; j < N; ++j) {
    if (ATCF[j] == 0.0f) continue;
    if ((ext)ATCF[j] * last < ext(0.0)) ++changes;
    last = ATCF[j];
  }
  return changes > 0;
}

// Iterates on X, one plus the monetary rate of return. True when converged,
// with RORPCT set.
bool iterate_rate(Writer& w, int32_t unit, int N, int32_t IPRTEC, int32_t IDISCM, const Yearly& ATCF, float FINFL,
                  float DISCNT, float& RORPCT) {
  float X = (ext(1.0) + FINFL) * (ext(1.0) + DISCNT);
  if (IPRTEC > 1)
    w.write(unit,
            "(1H0//2X,16HDCFROR ITERATION/2X,16(1H-)/6X,3H   ,5X,4H OLD,5X,5HDCFAT,6X,4H NEW/6X,3HITR,5X,4HRATE,"
            "5X,5H $MM ,6X,4HRATE,6X,6HDCFATP/6X,3H---,5X,4H----,5X,5H-----,6X,4H----,6X,6H------)");
  const bool mid_year = IDISCM > 0;
  auto weight = [mid_year](int j) -> ext { return mid_year ? (ext)j - 0.5f : (ext)j; };
  for (int32_t step = 1; step <= kMaxSteps; ++step) {
    // Horner's scheme from the last year back: F is the sum of the flows
    // discounted at X, G the step divisor.
    float F = ATCF[N - 1];
    float G = weight(N) * ATCF[N - 1];
    for (int j = N - 1; j >= 1; --j) {
      F = (ext)F / X + ATCF[j - 1];
      G = (ext)G / X + weight(j) * ATCF[j - 1];
    }
    // Mid-year: year 1 is discounted by half a year here too.
    CheckedPower half_year((ext)X, (ext)0.5f);
    if (mid_year) F = half_year.apply([F](ext P) -> float { return (ext)F / P; });
    G = -(ext)G / X;
    if (mid_year) G = half_year.apply([G](ext P) -> float { return (ext)G * P; });
    if (ext_fabs(F) < 0.01f) {
      RORPCT = ((ext)X / (ext(1.0) + FINFL) - 1.0f) * 100.0f;
      return true;
    }
    const float XOLD = X;
    X = (ext)X - (ext)F / G;
    if (X < 1.0f) X = 1.0f;  // the monetary rate never goes below 0
    if (IPRTEC > 1) w.write(unit, "(3X,I5,F10.4,F10.2,F10.4,2X,F10.3)", step, XOLD, F, X, G);
  }
  return false;
}

// The present value of the positive flows over the largest cumulative
// investment before payout, with each year's capital counted at the end of
// the year before (the first year's and the startup cost at time zero).
float investment_efficiency(int N, float STRTUP, const Yearly& ATCF, float DISCNT, const ProjectStreams& p,
                            float INVEFF) {
  Yearly flows;
  std::copy(ATCF, ATCF + kYears, flows);
  const float C0 = (ext)p.TANCAP[0] + p.INTCAP[0] + STRTUP;
  flows[0] = (ext)flows[0] + C0;
  for (int j = 2; j <= N; ++j) {
    const float Cj = (ext)p.TANCAP[j - 1] + p.INTCAP[j - 1];
    flows[j - 2] = (ext)flows[j - 2] - Cj;
    flows[j - 1] = (ext)flows[j - 1] + Cj;
  }
  float S = 0.0f, POS = 0.0f, INV = C0, MAXINV = C0;
  bool paid = false;
  for (int j = 1; j <= N; ++j) {
    const float flow = flows[j - 1];
    const float pj = CheckedPower(ext(1.0) + DISCNT, (ext)j - 0.5f).apply([flow](ext P) -> float {
      return (ext)flow / P;
    });
    S = (ext)S + pj;
    if (S >= 0.0f) paid = true;
    if (pj > 0.0f) POS = (ext)POS + pj;
    if (!paid && pj < 0.0f) {
      INV = (ext)INV - pj;
      if (INV > MAXINV) MAXINV = INV;
    }
  }
  if (INV <= 0.0f) INVEFF = 1000.0f;
  if (MAXINV > 0.0f) INVEFF = (ext)POS / MAXINV;
  return INVEFF;
}

}  // namespace

void DCFROR(Writer& w, int32_t unit, int32_t N, int32_t IPRTEC, int32_t IDISCM, float STRTUP, const Yearly& ATCF,
            float FINFL, float DISCNT, const ProjectStreams& p, float& RORPCT, float& INVEFF) {
  N = std::clamp(N, 1, kYears);
  bool any_nonzero = false;
  const bool sign_change = N > 1 && changes_sign(ATCF, N, any_nonzero);
  if (N > 1 && !any_nonzero) {
    RORPCT = 0.0f;
    INVEFF = 0.0f;
    return;
  }
  if (!sign_change) {
    if (!(ATCF[N - 1] > 0.0f)) {
      RORPCT = 0.0f;
      INVEFF = 0.0f;
      return;
    }
    RORPCT = 1000.0f;  // nothing to recover
  } else if (!iterate_rate(w, unit, N, IPRTEC, IDISCM, ATCF, FINFL, DISCNT, RORPCT)) {
    RORPCT = -1.0f;
  }
  INVEFF = investment_efficiency(N, STRTUP, ATCF, DISCNT, p, INVEFF);
}

}  // namespace pyrald
