// Fluid property correlations: dead-oil viscosities from the oil gravity, the
// reservoir oil viscosity and the oil and water formation volume factors.
#pragma once

#include "records/reservoir_records.h"

namespace pyrald {

// y(x) of a VCOEF set (0-based index) in nested form, as sets 1 to 3 are
// evaluated: ((((c4/x + c3)/x + c2)/x + c1)/x) + (a*x + b).
float vcoef_nested(int set, float x);
// y(x) of a VCOEF set term by term, as sets 4 to 6 are evaluated: a*x + b,
// then c1/x, c2/x^2, c3/x^3 and c4/x^4 added in that order.
float vcoef_termwise(int set, float x);

// VIS100 and VIS210 from APIGRV.
void dead_oil_viscosities(FluidProperties& fluid);

// Reservoir oil viscosity at temperature T (deg F) into muo (cp). A T of 0 or
// less leaves muo alone; otherwise muo is at least 0.2 cp.
void VISC(const FluidProperties& fluid, float& T, float& muo);

// Oil and water formation volume factors at T (deg F) and P (psia). T below
// 60 deg F is raised to 60 in the caller's variable.
void FVF(const FluidProperties& fluid, float& T, float& P, float& Bo, float& Bw);

}  // namespace pyrald
