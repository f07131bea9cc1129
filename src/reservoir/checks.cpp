#include "reservoir/checks.h"

#include <cmath>
#include <limits>

#include "records/deck_records.h"
#include "records/oilfield_constants.h"
#include "reservoir/correlations.h"
#include "records/extended_precision.h"

namespace pyrald {

namespace {

// Every required value the declarations name, in the checks' order: one
// found missing (0 or less; exactly 0 for a value that may be below 0) is
// reported, its code noted and its substitute put in, so that the summary
// can still be printed.
void apply_required_values(Writer& w, CaseControl& cc, ReservoirData& res, FluidProperties& fluid,
                           CheckLog* log) {
  const RecordParts parts{.cc = &cc, .res = &res, .fluid = &fluid};
  for (const CheckedField& c : checks_in_order(false)) {
    const FieldDecl& f = *c.field;
    if (f.check != Check::Required && f.check != Check::RequiredNonZero) continue;
    float& v = *static_cast<float*>(f.at(parts));
    if (!(f.check == Check::RequiredNonZero ? v == 0.0f : v <= 0.0f)) continue;
    cc.IERR = f.code;
    v = f.value;
    w.write(cc.LUOUT, "(5X,3A)", "***** REQUIRED ", f.missing, " NOT INPUT *****");
    if (log) log->missing.push_back(&v);
  }
}

// Truncation toward zero as the hardware does it: a value outside the 32-bit
// range (or NaN) gives the "integer indefinite" INT32_MIN instead of undefined
// behaviour.
int32_t truncate_to_int(float r) {
  if (!(r > -2147483648.0f && r < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace

int32_t burn_zone_count(float hburn, float hbzmax) {
  const float R = (ext)hburn / hbzmax;
  int32_t nbz = truncate_to_int(R);
  if (R != std::trunc(R)) nbz += 1;  // a fractional part rounds up
  if (R < 1.0f) nbz = 1;
  return nbz;
}

void CHEKR(Writer& w, CaseControl& cc, ReservoirData& res, FluidProperties& fluid, float& HNET,
           CheckLog* log) {
  // The values worked out below start from the required values or their substitutes.
  apply_required_values(w, cc, res, fluid, log);
  fluid.SGOIL = 141.5f / ((ext)fluid.APIGRV + 131.5f);
  fluid.SGWAT = 1.0f;
  fluid.SGGAS = 0.8f;

  if (res.TINIT <= 0.0f) res.TINIT = (ext)res.DEPTH * 0.011f + 70.0f;
  if (res.PINIT <= 0.0f) res.PINIT = (ext)res.DEPTH * 0.2165f + 14.7f;

  cc.NBZ = 1;
  if (res.HBZMAX >= 0.0f) {
    if (res.HBZMAX <= 1.0f) res.HBZMAX = 150.0f;
    cc.NBZ = burn_zone_count(res.HBURN, res.HBZMAX);
  }
  HNET = res.HBURN;
  res.HBURN = (ext)res.HBURN / (ext)cc.NBZ;

  fluid.RSOL = 100.0f;
  dead_oil_viscosities(fluid);
  if (res.VISDO <= 0.0f) VISC(fluid, res.TINIT, res.VISDO);

  float Bo = 0.0f;
  float Bw = 0.0f;
  FVF(fluid, res.TINIT, res.PINIT, Bo, Bw);
  if (res.BOI <= 0.0f) res.BOI = Bo;
  if (res.BWI <= 0.0f) res.BWI = Bw;

  res.SGI = 0.0f;
  if (res.SWI <= 0.0f) res.SWI = ext(1.0) - res.SOI;
  if (res.SOI <= 0.0f) res.SOI = ext(1.0) - res.SWI;

  res.PVBZ = (ext)res.DEVARE * kSqFtPerAcre * res.HBURN * res.PORO / kCuFtPerBbl / 1000.0f / 1000.0f;
  res.OOIPTZ = (ext)res.PVBZ * res.SOI / res.BOI;
}

}  // namespace pyrald
