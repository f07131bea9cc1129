#include "combustion/performance_schedule.h"

#include <cmath>

#include "combustion/air_requirement.h"
#include "records/checked_power.h"
#include "records/oilfield_constants.h"


namespace pyrald {

void COMB(const ReservoirData& res, PatternScalars& pat, Schedule& s, int32_t& NPTS) {
  const float D = res.DEPTH;
  const float h = res.HBURN;
  const float A = pat.PATARE;
  const float phi = res.PORO;
  const float mu = res.VISDO;
  const float Bo = res.BOI;
  const float Bw = res.BWI;
  const float Soi = res.SOI;
  const float WAR = res.WAR;
  const float Ev = res.EVMAX;
  const float qa = pat.AIRRAT;
  const float Pj = pat.PINJ;

  // Pattern constants.
  pat.PDISCH = 1.2f * sqrtl((long double)Pj * Pj + ((long double)D + 1500.0f) * 1.81e-6f * qa * qa);
  pat.HPCOMP = ((long double)qa / 1000.0f) * 48.13f * powl((long double)pat.PDISCH, (long double)0.25f);
  const float C1 = 2.196f / powl((long double)mu, (long double)0.25f) +
                   ((long double)0.427f * Soi - (long double)0.00135f * h);
  const float VAF = (long double)h * A;  // acre-feet
  const float C2 = 0.95f / (((long double)VAF * kBblPerAcreFt / Bo) * (1.0L - phi));
  pat.OOIPBZ = (long double)phi * kBblPerAcreFt * Soi * A * h / Bo / 1000.0f;
  pat.AIRREQ = air_requirement(mu, WAR);
  pat.AFRAT = 70.0f;
  const float OILMAX = (long double)0.64f * pat.OOIPBZ;
  const float CF = (long double)C1 * C2;
  const float WF = (long double)0.5f * WAR;  // half of the water/air ratio is injected
  const float WG = 1.0L - (long double)0.2f * WAR;

  int i = 2;  // entry number, 1-based as in the reports
  for (;; ++i) {
    const int n = i - 1;  // index of entry i
    const int p = i - 2;  // index of entry i - 1

    // Quarter-year steps through the first year, half-years after.
    float dt = 0.5f;
    if (s.TIMYRS[p] < 1.0f) dt = 0.25f;
    s.TIMYRS[n] = (long double)s.TIMYRS[p] + dt;
    // The air rate ramps up over the first year.
    float q = qa;
    if (s.TIMYRS[n] < 1.0f) q = (long double)qa * s.TIMYRS[n];

    s.CUMAIR[n] = (long double)s.CUMAIR[p] + (long double)dt * q * kDaysPerMeanYear / 1000.0f;
    s.CUMWTI[n] = (long double)s.CUMWTI[p] + (long double)q * WF * dt * kDaysPerMeanYear / 1000.0f;
    s.CUMINJ[n] = (long double)s.CUMAIR[n] + s.CUMWTI[n];
    s.CUMFUL[n] = (long double)s.CUMAIR[n] / 70.0f;
    const float FB = (long double)s.CUMAIR[n] * 1000.0f / pat.AIRREQ / ((long double)VAF * kSqFtPerAcre);
    const float dVb = ((long double)s.CUMAIR[n] - s.CUMAIR[p]) * 1000.0f / pat.AIRREQ / kSqFtPerAcre;
    // Oil displaced levels off toward OILMAX; the fuel burned comes off it,
    // so the early entries may be negative.
    const float CUMFUL = s.CUMFUL[n];
    s.CUMOIL[n] = CheckedPower((long double)s.CUMINJ[n] * CF * 1000.0f, (long double)0.82f)
                      .apply([&](long double P) -> float { return atanl(0.581f * P) * OILMAX - CUMFUL; });

    s.CUMGAS[n] = (long double)s.CUMGAS[p] +
                  ((long double)0.93f * q * dt * kDaysPerMeanYear - (long double)WG * 1.93f * dVb * Pj * phi) / 1000.0f;
    if (s.CUMGAS[n] < 0.0f) s.CUMGAS[n] = 0.0f;
    s.CUMWTP[n] = (long double)s.CUMWTP[p] +
                  ((long double)WAR * q * dt * kDaysPerMeanYear - ((long double)Soi - WG) * dVb * kBblPerAcreFt * phi / Bw) /
                      1000.0f;
    if (s.CUMWTP[n] < 0.0f) s.CUMWTP[n] = 0.0f;

    const float days = (long double)dt * kDaysPerMeanYear;
    s.QAIR[n] = ((long double)s.CUMAIR[n] - s.CUMAIR[p]) / days * 1000.0f;
    s.QWTI[n] = ((long double)s.CUMWTI[n] - s.CUMWTI[p]) / days * 1000.0f;
    s.QOIL[n] = ((long double)s.CUMOIL[n] - s.CUMOIL[p]) / days * 1000.0f;
    s.QGAS[n] = ((long double)s.CUMGAS[n] - s.CUMGAS[p]) / days * 1000.0f;
    s.QWTP[n] = ((long double)s.CUMWTP[n] - s.CUMWTP[p]) / days * 1000.0f;
    s.RECFRC[n] = (long double)s.CUMOIL[n] / pat.OOIPBZ;
    s.CUMAOR[n] = 0.0f;
    if (s.CUMOIL[n] > 0.0f) s.CUMAOR[n] = (long double)s.CUMAIR[n] / s.CUMOIL[n];
    s.OILAIR[n] = (long double)s.QOIL[n] / s.QAIR[n];
    s.FVBURN[n] = FB;

    // Only a fraction below the maximum swept goes on (a NaN stops too).
    if (!(FB < Ev) || i == kScheduleSize) break;
  }
  NPTS = i;
}

}  // namespace pyrald
