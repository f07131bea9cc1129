/*
 * Works out the five costs of a well from its region and depth. CIND turns the state code and
 * district into two numbers, a drilling equation and an equipment set, and then evaluates both at
 * depth D. The two are chosen separately because regions can share one and differ in the other:
 * states 1 and 9 both use equation 1, but with sets 3 and 1. The arithmetic runs in the wider type
 * ext and is rounded to float when a cost is returned or stored.
 */
#include "econ_input/well_costs.h"

#include <cmath>
#include <initializer_list>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using LD = ext;

// Drilling and completion cost of one well, equations 1 to 7.
float drilling_cost(int eq, float D) {
  // The coefficients are float literals widened afterwards, so they keep their float rounding;
  // double literals could shift the results.
  const LD d = D;
  switch (eq) {
    // At 5000 ft this is 5000 * (32.25 + 22.63 + 5.13), about 300,000 dollars.
    case 1: return d * (32.25f + (LD)0.004526f * D + (LD)2.255e-10f * ext_pow(d, (LD)2.8f));
    case 2: return d * (33.522f + (LD)0.001175f * D + (LD)1.502e-08f * ext_pow(d, (LD)2.4f));
    case 3: return d * (34.483f + (LD)0.002472f * D + (LD)2.839e-10f * ext_pow(d, (LD)2.8f));
    case 4: return d * (77.08f + (LD)0.004688f * D + (LD)1.901e-10f * ext_pow(d, (LD)2.8f));
    case 5: return d * (95.54f - (LD)0.03855f * D + (LD)0.0063f * ext_pow(d, (LD)1.2f));
    case 6: return d * (41.583f + (LD)0.0004439f * D + (LD)2.53e-10f * ext_pow(d, (LD)2.8f));
    default: return 458492.0f - (LD)56.3271f * D + (LD)0.03043f * (d * d);
  }
}

// Equipment, upgrading and conversion costs, sets 1 to 7.
void equipment_costs(int set, float D, int32_t N4, WellCosts& w) {
  const LD d = D;
  const LD d2 = d * d, d3 = d * d * d;
  switch (set) {
    case 1:
      w.CPREQ = (LD)21.0825f * D + 12585.0f;
      w.CUPSEC = (LD)24.234f * D + 12460.0f;
      w.CCONV = (LD)5.95f * D + 6280.0f;
      // At 5000 ft the terms are about 1011 - 9305 + 28974 + 16816, or 37,496 dollars.
      w.CUPOPS = (LD)8.0871e-09f * d3 - (LD)0.00037218f * d2 + (LD)5.7947f * D + 16816.0f;
      break;
    case 2:
      w.CPREQ = (LD)18.0632f * D + 15145.0f;
      w.CUPSEC = (LD)22.486f * D + 14830.0f;
      w.CCONV = (LD)5.979f * D + 5463.0f;
      w.CUPOPS = (LD)-1.1398e-08f * d3 + (LD)0.00032082f * d2 - (LD)0.8017f * D + 19047.0f;
      break;
    case 3:
      w.CPREQ = (LD)18.8818f * D + 11455.0f;
      w.CUPSEC = (LD)22.037f * D + 11330.0f;
      w.CCONV = (LD)5.888f * D + 6051.0f;
      w.CUPOPS = (LD)-4.9619e-09f * d3 + (LD)7.4214e-05f * d2 + (LD)1.5242f * D + 16656.0f;
      break;
    case 4:
      w.CPREQ = (LD)29.0925f * D + 17635.0f;
      w.CUPSEC = (LD)33.467f * D + 17480.0f;
      w.CCONV = (LD)6.051f * D + 6924.0f;
      w.CUPOPS = (LD)-4.4933e-11f * d3 - (LD)0.00010204f * d2 + (LD)3.0716f * D + 31981.0f;
      break;
    case 5:
      w.CPREQ = (LD)18.2418f * D + 15615.0f;
      w.CUPSEC = (LD)22.901f * D + 11775.0f;
      w.CCONV = (LD)6.109f * D + 6240.0f;
      w.CUPOPS = (LD)-2.6723e-09f * d3 + (LD)7.3254e-05f * d2 + (LD)0.7057f * D + 23846.0f;
      break;
    case 6:
      w.CPREQ = (LD)19.4718f * D + 11755.0f;
      w.CUPSEC = (LD)22.653f * D + 11645.0f;
      w.CCONV = (LD)5.921f * D + 5679.0f;
      w.CUPOPS = (LD)2.6401e-09f * d3 - (LD)0.0002153f * d2 + (LD)4.5661f * D + 16143.0f;
      break;
    default: {
      // Only state 52 gets here, with set 7. CUPSEC depends on N4 alone, not on depth: N4 = 10
      // gives 2,300,000 + 650,000 - 280,000 = 2,670,000.
      const LD n = N4;
      w.CPREQ = 0.0f;
      w.CUPSEC = 230000.0f * n + 650000.0f - 2800.0f * (n * n);
      w.CCONV = (LD)21.825f * D + 171366.0f;
      w.CUPOPS = 0.0f;
      break;
    }
  }
}

bool one_of(int32_t code, std::initializer_list<int32_t> codes) {
  for (int32_t c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

WellCosts CIND(int32_t ISTATE, int32_t IDIST, float D, int32_t N4) {
  int eq = 0, set = 0;
  // No code stands in two of these lists, so the order of the state tests does not matter.
  if (one_of(ISTATE, {1, 3, 10, 23, 39})) {
    eq = 1, set = 3;
  } else if (ISTATE == 9) {
    eq = 1, set = 1;
  } else if (ISTATE == 17) {
    eq = 1, set = IDIST == 2 ? 1 : 3;
  } else if (one_of(ISTATE, {6, 7, 8, 12, 13, 14, 16, 18, 19, 20, 21, 22, 24, 28, 29, 31, 32, 34,
                             37, 38, 41, 44, 45, 47, 48})) {
    eq = 2, set = 3;
  } else if (one_of(ISTATE, {15, 26, 35})) {
    eq = 3, set = 3;
  } else if (one_of(ISTATE, {4, 27, 36, 46, 50, 51})) {
    eq = 4, set = 4;
  } else if (one_of(ISTATE, {2, 5, 11, 25, 33, 40, 43, 49})) {
    eq = 5, set = 5;
  } else if (ISTATE == 52) {
    eq = 7, set = 7;
  } else if (ISTATE == 42 && IDIST < 70) {
    // 30, 42 and every code outside 1 to 52: by district.
    eq = 1, set = IDIST <= 40 ? 6 : 3;
  } else if (IDIST == 100) {
    // District 100 decides by itself once no test above has matched, so it also holds for state 30
    // and for codes outside 1 to 52.
    eq = 3, set = 3;
  } else {
    eq = 6;
    // State 42 reaches this point only with districts from 70 up: 90 takes set 3, while 80 takes
    // set 2.
    if (ISTATE == 30 && IDIST == 1) set = 5;
    else if (ISTATE == 42 && IDIST == 90) set = 3;
    else set = 2;
  }
  WellCosts w;
  w.CWDRL = drilling_cost(eq, D);
  equipment_costs(set, D, N4, w);
  return w;
}

}  // namespace pyrald
