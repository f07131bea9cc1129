/*
 * Evaluates polynomial fits and power laws for oil viscosity and volume factors in ext arithmetic,
 * storing float results. dead_oil_viscosities must run before VISC, which interpolates between the
 * two viscosities it sets, and RSOL must be set before VISC and FVF.
 */
#include "reservoir/correlations.h"

#include <cmath>
#include "records/extended_precision.h"

namespace pyrald {

namespace {
enum : int { kA = 0, kB = 1, kC1 = 2, kC2 = 3, kC3 = 4, kC4 = 5 };
}

// Algebraically equal to vcoef_termwise, but the rounding can differ, so the two are not
// interchangeable; x must not be 0.
float vcoef_nested(int set, float x) {
  const float* c = VCOEF[set];
  const ext xl = x;
  return ((((c[kC4] / xl + c[kC3]) / xl + c[kC2]) / xl + c[kC1]) / xl) + (c[kA] * xl + c[kB]);
}

float vcoef_termwise(int set, float x) {
  const float* c = VCOEF[set];
  const ext xl = x;
  // x^2 .. x^4 are integer powers: plain products, no pow.
  return c[kA] * xl + c[kB] + c[kC1] / xl + c[kC2] / (xl * xl) + c[kC3] / (xl * xl * xl) +
         c[kC4] / (xl * xl * xl * xl);
}

void dead_oil_viscosities(FluidProperties& fluid) {
  if (fluid.APIGRV >= 10.0f) {
    const float ln100 = vcoef_nested(0, fluid.APIGRV);
    const float ln210 = vcoef_nested(1, fluid.APIGRV);
    fluid.VIS100 = ext_exp(ln100);
    fluid.VIS210 = ext_exp(ln210);
  } else {
    // Below 10 deg API the polynomial sets are out of their range; straight
    // lines in log10 take over and meet them at 10.
    fluid.VIS100 = ext_pow(10.0f, (ext)8.35928f - (ext)0.37539f * fluid.APIGRV);
    fluid.VIS210 = ext_pow(10.0f, (ext)3.15424f - (ext)0.11862f * fluid.APIGRV);
  }
}

void VISC(const FluidProperties& fluid, float& T, float& muo) {
  if (T <= 0.0f) return;
  float A = 1.0f;
  float B = 1.0f;
  // With VIS100 = 100, VIS210 = 10 and T = 210 the exponent is about -3.10 and mud about 10, since
  // 1.345 is close to 1/ln 2.1.
  if (fluid.VIS100 > 0.0f) {
    // Log-log interpolation between the 100 and 210 deg F values.
    const float mud = (ext)fluid.VIS100 *
                      ext_pow((ext)T / 100.0f,
                           (ext)1.345f * ext_log((ext)fluid.VIS210 / fluid.VIS100));
    const float Rs = fluid.RSOL;
    // With Rs at 0 both A and B are 1, so muo equals mud.
    A = ext(1.0) - (ext)0.0025f * Rs;
    B = ext(1.0) - (ext)0.00175f * Rs;
    if (Rs >= 20.0f) {
      if (Rs < 100.0f) {
        A = vcoef_nested(2, Rs);
        B = vcoef_termwise(4, Rs);
      } else {
        A = vcoef_termwise(3, Rs);
        B = vcoef_termwise(5, Rs);
      }
    }
    muo = (ext)A * ext_pow((ext)mud, (ext)B);
  }
  if (muo < 0.2f) muo = 0.2f;
}

void FVF(const FluidProperties& fluid, float& T, float& P, float& Bo, float& Bw) {
  float C1, C2, C3;
  if (fluid.APIGRV <= 30.0f) {
    C1 = 0.0004677f;
    C2 = 0.00001751f;
    C3 = -0.00000001811f;
  } else {
    C1 = 0.000467f;
    C2 = 0.000011f;
    C3 = 0.000000001337f;
  }
  // CHEKR passes TINIT here, so a raise changes the case's own initial temperature. It has to come
  // first, to keep T - 60 from going negative below.
  if (T < 60.0f) T = 60.0f;
  const float Rs = fluid.RSOL;
  Bo = ext(1.0) + (ext)C1 * Rs +
       ((ext)C2 + (ext)C3 * Rs) * ((ext)T - 60.0f) *
           ((ext)fluid.APIGRV / fluid.SGGAS);
  const ext dT = (ext)T - 60.0f;
  Bw = ext(1.0) + (ext)0.00012f * dT + (ext)0.000001f * (dT * dT) -
       (ext)0.00000333f * P;
}

}  // namespace pyrald
