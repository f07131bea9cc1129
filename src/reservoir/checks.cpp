/*
 * Completes the reservoir input of a case so that the later steps can calculate with it. CHEKR
 * works on the records in place: it substitutes required values that are missing, fills optional
 * ones from the depth or the fluid correlations, and derives volumes last. The order matters,
 * because later defaults use earlier results. A missing value does not stop the pass; it is
 * remembered in IERR.
 */
#include "reservoir/checks.h"

#include <cmath>
#include <limits>

#include "records/deck_records.h"
#include "records/oilfield_constants.h"
#include "reservoir/correlations.h"

namespace pyrald {

namespace {

// A required value is missing: report it, note its code and put in the
// substitute so that the summary can still be printed.
struct Missing {
  Writer& w;
  CaseControl& cc;
  // May be null. The logged pointers point into the caller's records and are valid only as long as
  // those are.
  CheckLog* log;
  void operator()(float& field, DeckRecord record, const char* name, LayoutText message) const {
    const FieldDecl& decl = deck_field(record, name);
    // Each missing value overwrites the code of the one before. Nothing here resets IERR, so it
    // must be 0 on entry, as clear_case_state leaves it.
    cc.IERR = decl.code;
    field = decl.value;
    w.write(cc.LUOUT, message);
    if (log) log->missing.push_back(&field);
  }
};

// What the declaration says a required value is missing at.
bool is_missing(float v, DeckRecord record, const char* name) {
  return deck_field(record, name).check == Check::RequiredNonZero ? v == 0.0f : v <= 0.0f;
}

// Truncation toward zero as the hardware does it: a value outside the 32-bit
// range (or NaN) gives the "integer indefinite" INT32_MIN instead of undefined
// behaviour.
int32_t truncate_to_int(float r) {
  if (!(r > -2147483648.0f && r < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace

// A pay of 320 ft with zones of at most 150 ft gives R = 2.13, truncated to 2 and raised to 3.
int32_t burn_zone_count(float hburn, float hbzmax) {
  const float R = (long double)hburn / hbzmax;
  int32_t nbz = truncate_to_int(R);
  if (R != std::trunc(R)) nbz += 1;  // a fractional part rounds up
  if (R < 1.0f) nbz = 1;
  return nbz;
}

void CHEKR(Writer& w, CaseControl& cc, ReservoirData& res, FluidProperties& fluid, float& HNET,
           CheckLog* log) {
  using R = DeckRecord;
  const Missing missing{w, cc, log};
  if (is_missing(fluid.APIGRV, R::Fluid, "APIGRV"))
    missing(fluid.APIGRV, R::Fluid, "APIGRV", "(5X,42H***** REQUIRED OIL GRAVITY NOT INPUT *****)");
  fluid.SGOIL = 141.5f / ((long double)fluid.APIGRV + 131.5f);
  fluid.SGWAT = 1.0f;
  fluid.SGGAS = 0.8f;

  if (is_missing(res.DEPTH, R::Depth, "DEPTH"))
    missing(res.DEPTH, R::Depth, "DEPTH", "(5X,46H***** REQUIRED FORMATION DEPTH NOT INPUT *****)");
  // At 1000 ft the defaults are 81 deg F and 231.2 psia. Both need the depth, so its substitute
  // has to be in place first.
  if (res.TINIT <= 0.0f) res.TINIT = (long double)res.DEPTH * 0.011f + 70.0f;
  if (res.PINIT <= 0.0f) res.PINIT = (long double)res.DEPTH * 0.2165f + 14.7f;

  if (is_missing(res.HBURN, R::Thickness, "HNET"))
    missing(res.HBURN, R::Thickness, "HNET", "(5X,44H***** REQUIRED NET THICKNESS NOT INPUT *****)");

  cc.NBZ = 1;
  if (res.HBZMAX >= 0.0f) {
    // A negative HBZMAX means a single zone; 0 to 1 selects 150 ft, which also keeps the division
    // below away from zero.
    if (res.HBZMAX <= 1.0f) res.HBZMAX = 150.0f;
    cc.NBZ = burn_zone_count(res.HBURN, res.HBZMAX);
  }
  // The full pay is saved before HBURN becomes the thickness of one zone.
  HNET = res.HBURN;
  res.HBURN = (long double)res.HBURN / (long double)cc.NBZ;

  if (is_missing(res.PERM, R::Thickness, "PERM"))
    missing(res.PERM, R::Thickness, "PERM", "(5X,43H***** REQUIRED PERMEABILITY NOT INPUT *****)");
  if (is_missing(res.PORO, R::Thickness, "PORO"))
    missing(res.PORO, R::Thickness, "PORO", "(5X,39H***** REQUIRED POROSITY NOT INPUT *****)");
  if (is_missing(res.DEVARE, R::Development, "DEVARE"))
    missing(res.DEVARE, R::Development, "DEVARE", "(5X,45H***** REQUIRED DEVELOPED AREA NOT INPUT *****)");
  if (is_missing(res.WELLS, R::Development, "WELLS"))
    missing(res.WELLS, R::Development, "WELLS", "(5X,43H***** REQUIRED NO. OF WELLS NOT INPUT *****)");

  // RSOL and both dead-oil viscosities are inputs of VISC, so they are set before it is called.
  fluid.RSOL = 100.0f;
  dead_oil_viscosities(fluid);
  if (res.VISDO <= 0.0f) VISC(fluid, res.TINIT, res.VISDO);

  float Bo = 0.0f;
  float Bw = 0.0f;
  // This can raise TINIT itself to 60 deg F, after VISC has used the unraised value.
  FVF(fluid, res.TINIT, res.PINIT, Bo, Bw);
  if (res.BOI <= 0.0f) res.BOI = Bo;
  if (res.BWI <= 0.0f) res.BWI = Bw;

  res.SGI = 0.0f;
  if (res.SWI <= 0.0f) res.SWI = 1.0L - res.SOI;
  if (res.SOI <= 0.0f) res.SOI = 1.0L - res.SWI;

  // HBURN is already one zone's share here, and the two divisions by 1000 turn barrels into
  // millions.
  res.PVBZ = (long double)res.DEVARE * kSqFtPerAcre * res.HBURN * res.PORO / kCuFtPerBbl / 1000.0f / 1000.0f;
  res.OOIPTZ = (long double)res.PVBZ * res.SOI / res.BOI;
}

}  // namespace pyrald
