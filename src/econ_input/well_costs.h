// Well-cost correlations: cost of drilling, equipping, upgrading and
// converting wells as functions of depth, by cost region.
#pragma once
#include <cstdint>

namespace pyrald {

struct WellCosts {
  float CWDRL = 0;   // drilling and completion of one well, $
  float CPREQ = 0;   // producer equipment of one well, $
  float CUPSEC = 0;  // upgrading one existing producer, $
  float CCONV = 0;   // converting one producer to an injector, $
  float CUPOPS = 0;  // upgrading one pattern to the project's operations, $
};

// The region follows from the state code and, for some states, the district.
// D is the well depth in feet; N4 only enters the offshore upgrading cost.
WellCosts CIND(int32_t ISTATE, int32_t IDIST, float D, int32_t N4);

}  // namespace pyrald
