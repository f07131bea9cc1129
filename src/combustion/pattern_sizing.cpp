#include "combustion/pattern_sizing.h"

#include <cmath>

#include "combustion/air_requirement.h"
#include "combustion/performance_schedule.h"
#include "records/oilfield_constants.h"
#include "records/extended_precision.h"

namespace pyrald {

void COEF1(ReservoirData& res, PatternScalars& pat) {
  const float W = res.WELLS;
  const float AT = res.DEVARE;
  const float h = res.HBURN;
  const float k = res.PERM;
  const float mu = res.VISDO;
  const float Pi = res.PINIT;

  // Two producing wells per pattern.
  pat.NPATS = (ext)W / 2.0f;
  pat.PATARE = (ext)AT / pat.NPATS;
  // A pattern holds at least 200 acre-feet of burn zone; smaller ones are
  // widened, which leaves fewer of them in the developed area.
  float V = (ext)pat.PATARE * h;
  if (V < 200.0f) V = 200.0f;
  pat.PATARE = (ext)V / h;
  if (V <= 200.0f) pat.NPATS = (ext)AT / pat.PATARE;

  // Wet combustion is the default only for viscous oil in permeable rock.
  if (res.WAR < 0.0f) {
    res.WAR = 0.0f;
    if (mu >= 10.0f && k >= 100.0f) res.WAR = 1.0f;
  }
  const float AR = air_requirement(mu, res.WAR);

  // Small patterns are swept more completely.
  if (res.EVMAX <= 0.0f) {
    res.EVMAX = 0.4f;
    if (pat.PATARE < 20.0f) res.EVMAX = 0.5f;
    if (pat.PATARE < 5.0f) res.EVMAX = 0.6f;
  }

  // The air that burns the swept part of the burn zone in ten years of 365 days.
  pat.AIRRAT = (ext)V * kSqFtPerAcre * res.EVMAX * AR / kDaysPerYear / 10.0f;

  // Steady radial injection. The power of ten is 1e-5 for a dry pattern and
  // 1e-6 for a wet one with WAR = 1; it is a real power even when whole. A
  // negative argument (only with a negative air requirement) gives NaN,
  // which flows on into the schedule and the report.
  pat.PINJ = ext_sqrt((ext)pat.AIRRAT * ext_log(626.0f * ext_sqrt((ext)pat.PATARE)) /
                       (ext_pow(10.0f, -((ext)res.WAR + 5.0f)) * 2.2f * k * h) +
                   (ext)Pi * Pi);
  if (pat.PINJ < Pi) pat.PINJ = (ext)Pi + 200.0f;
}

void RESV(CaseControl& cc, ReservoirData& res, PatternScalars& pat, Schedule& sched) {
  COEF1(res, pat);
  // The injection pressure stays the one of the sized rate.
  if (res.QAIRIN > 0.0f) pat.AIRRAT = res.QAIRIN;
  COMB(res, pat, sched, cc.NPTS);
}

}  // namespace pyrald
