#include "combustion/performance_schedule.h"

#include <cmath>

#include "combustion/air_requirement.h"
#include "records/checked_power.h"
#include "records/oilfield_constants.h"
#include "records/extended_precision.h"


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
  pat.PDISCH = 1.2f * ext_sqrt((ext)Pj * Pj + ((ext)D + 1500.0f) * 1.81e-6f * qa * qa);
  pat.HPCOMP = ((ext)qa / 1000.0f) * 48.13f * ext_pow((ext)pat.PDISCH, (ext)0.25f);
  const float C1 = 2.196f / ext_pow((ext)mu, (ext)0.25f) +
                   ((ext)0.427f * Soi - (ext)0.00135f * h);
  const float VAF = (ext)h * A;  // acre-feet
  const float C2 = 0.95f / (((ext)VAF * kBblPerAcreFt / Bo) * (ext(1.0) - phi));
  pat.OOIPBZ = (ext)phi * kBblPerAcreFt * Soi * A * h / Bo / 1000.0f;
  pat.AIRREQ = air_requirement(mu, WAR);
  pat.AFRAT = 70.0f;
  const float OILMAX = (ext)0.64f * pat.OOIPBZ;
  const float CF = (ext)C1 * C2;
  const float WF = (ext)0.5f * WAR;  // half of the water/air ratio is injected
  const float WG = ext(1.0) - (ext)0.2f * WAR;

  int i = 2;  // entry number, 1-based as in the reports
  for (;; ++i) {
    const int n = i - 1;  // index of entry i
    const int p = i - 2;  // index of entry i - 1

    // Quarter-year steps through the first year, half-years after.
    float dt = 0.5f;
    if (s.TIMYRS[p] < 1.0f) dt = 0.25f;
    s.TIMYRS[n] = (ext)s.TIMYRS[p] + dt;
    // The air rate ramps up over the first year.
    float q = qa;
    if (s.TIMYRS[n] < 1.0f) q = (ext)qa * s.TIMYRS[n];

    s.CUMAIR[n] = (ext)s.CUMAIR[p] + (ext)dt * q * kDaysPerMeanYear / 1000.0f;
    s.CUMWTI[n] = (ext)s.CUMWTI[p] + (ext)q * WF * dt * kDaysPerMeanYear / 1000.0f;
    s.CUMINJ[n] = (ext)s.CUMAIR[n] + s.CUMWTI[n];
    s.CUMFUL[n] = (ext)s.CUMAIR[n] / 70.0f;
    const float FB = (ext)s.CUMAIR[n] * 1000.0f / pat.AIRREQ / ((ext)VAF * kSqFtPerAcre);
    const float dVb = ((ext)s.CUMAIR[n] - s.CUMAIR[p]) * 1000.0f / pat.AIRREQ / kSqFtPerAcre;
    // Oil displaced levels off toward OILMAX; the fuel burned comes off it,
    // so the early entries may be negative.
    const float CUMFUL = s.CUMFUL[n];
    s.CUMOIL[n] = CheckedPower((ext)s.CUMINJ[n] * CF * 1000.0f, (ext)0.82f)
                      .apply([&](ext P) -> float { return ext_atan(0.581f * P) * OILMAX - CUMFUL; });

    s.CUMGAS[n] = (ext)s.CUMGAS[p] +
                  ((ext)0.93f * q * dt * kDaysPerMeanYear - (ext)WG * 1.93f * dVb * Pj * phi) / 1000.0f;
    if (s.CUMGAS[n] < 0.0f) s.CUMGAS[n] = 0.0f;
    s.CUMWTP[n] = (ext)s.CUMWTP[p] +
                  ((ext)WAR * q * dt * kDaysPerMeanYear - ((ext)Soi - WG) * dVb * kBblPerAcreFt * phi / Bw) /
                      1000.0f;
    if (s.CUMWTP[n] < 0.0f) s.CUMWTP[n] = 0.0f;

    const float days = (ext)dt * kDaysPerMeanYear;
    s.QAIR[n] = ((ext)s.CUMAIR[n] - s.CUMAIR[p]) / days * 1000.0f;
    s.QWTI[n] = ((ext)s.CUMWTI[n] - s.CUMWTI[p]) / days * 1000.0f;
    s.QOIL[n] = ((ext)s.CUMOIL[n] - s.CUMOIL[p]) / days * 1000.0f;
    s.QGAS[n] = ((ext)s.CUMGAS[n] - s.CUMGAS[p]) / days * 1000.0f;
    s.QWTP[n] = ((ext)s.CUMWTP[n] - s.CUMWTP[p]) / days * 1000.0f;
    s.RECFRC[n] = (ext)s.CUMOIL[n] / pat.OOIPBZ;
    s.CUMAOR[n] = 0.0f;
    if (s.CUMOIL[n] > 0.0f) s.CUMAOR[n] = (ext)s.CUMAIR[n] / s.CUMOIL[n];
    s.OILAIR[n] = (ext)s.QOIL[n] / s.QAIR[n];
    s.FVBURN[n] = FB;

    // Only a fraction below the maximum swept goes on (a NaN stops too).
    if (!(FB < Ev) || i == kScheduleSize) break;
  }
  NPTS = i;
}

}  // namespace pyrald
