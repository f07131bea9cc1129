#include "reservoir/checks.h"

#include <cmath>
#include <limits>

#include "records/oilfield_constants.h"
#include "reservoir/correlations.h"

namespace pyrald {

namespace {

// A required value is missing: report it, note its code and put in the
// substitute so that the summary can still be printed.
void missing(Writer& w, CaseControl& cc, float& field, float substitute, int32_t code,
             LayoutText message) {
  cc.IERR = code;
  field = substitute;
  w.write(cc.LUOUT, message);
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
  const float R = (long double)hburn / hbzmax;
  int32_t nbz = truncate_to_int(R);
  if (R != std::trunc(R)) nbz += 1;  // a fractional part rounds up
  if (R < 1.0f) nbz = 1;
  return nbz;
}

void CHEKR(Writer& w, CaseControl& cc, ReservoirData& res, FluidProperties& fluid, float& HNET) {
  if (fluid.APIGRV == 0.0f)
    missing(w, cc, fluid.APIGRV, 100000.0f, 3, "(5X,42H***** REQUIRED OIL GRAVITY NOT INPUT *****)");
  fluid.SGOIL = 141.5f / ((long double)fluid.APIGRV + 131.5f);
  fluid.SGWAT = 1.0f;
  fluid.SGGAS = 0.8f;

  if (res.DEPTH <= 0.0f)
    missing(w, cc, res.DEPTH, 100000.0f, 4, "(5X,46H***** REQUIRED FORMATION DEPTH NOT INPUT *****)");
  if (res.TINIT <= 0.0f) res.TINIT = (long double)res.DEPTH * 0.011f + 70.0f;
  if (res.PINIT <= 0.0f) res.PINIT = (long double)res.DEPTH * 0.2165f + 14.7f;

  if (res.HBURN <= 0.0f)
    missing(w, cc, res.HBURN, 100000.0f, 5, "(5X,44H***** REQUIRED NET THICKNESS NOT INPUT *****)");

  cc.NBZ = 1;
  if (res.HBZMAX >= 0.0f) {
    if (res.HBZMAX <= 1.0f) res.HBZMAX = 150.0f;
    cc.NBZ = burn_zone_count(res.HBURN, res.HBZMAX);
  }
  HNET = res.HBURN;
  res.HBURN = (long double)res.HBURN / (long double)cc.NBZ;

  if (res.PERM == 0.0f)
    missing(w, cc, res.PERM, 100000.0f, 6, "(5X,43H***** REQUIRED PERMEABILITY NOT INPUT *****)");
  if (res.PORO <= 0.0f)
    missing(w, cc, res.PORO, 100000.0f, 7, "(5X,39H***** REQUIRED POROSITY NOT INPUT *****)");
  if (res.DEVARE <= 0.0f)
    missing(w, cc, res.DEVARE, 100000.0f, 8, "(5X,45H***** REQUIRED DEVELOPED AREA NOT INPUT *****)");
  if (res.WELLS <= 0.0f)
    missing(w, cc, res.WELLS, 1.0f, 9, "(5X,43H***** REQUIRED NO. OF WELLS NOT INPUT *****)");

  fluid.RSOL = 100.0f;
  dead_oil_viscosities(fluid);
  if (res.VISDO <= 0.0f) VISC(fluid, res.TINIT, res.VISDO);

  float Bo = 0.0f;
  float Bw = 0.0f;
  FVF(fluid, res.TINIT, res.PINIT, Bo, Bw);
  if (res.BOI <= 0.0f) res.BOI = Bo;
  if (res.BWI <= 0.0f) res.BWI = Bw;

  res.SGI = 0.0f;
  if (res.SWI <= 0.0f) res.SWI = 1.0L - res.SOI;
  if (res.SOI <= 0.0f) res.SOI = 1.0L - res.SWI;

  res.PVBZ = (long double)res.DEVARE * kSqFtPerAcre * res.HBURN * res.PORO / kCuFtPerBbl / 1000.0f / 1000.0f;
  res.OOIPTZ = (long double)res.PVBZ * res.SOI / res.BOI;
}

}  // namespace pyrald
