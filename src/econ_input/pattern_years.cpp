#include "econ_input/pattern_years.h"

#include "econ_input/compressor_power.h"
#include "econ_input/sdint.h"
#include "records/oilfield_constants.h"
#include "records/extended_precision.h"

namespace pyrald {

void pattern_year_volumes(const Schedule& sched, int32_t NPTS, float HPCOMP, int32_t NPRJYR,
                          EconYearly& y) {
  using LD = ext;
  // The running cumulative values at the end of the previous pattern year.
  float oil0 = 0, gas0 = 0, wtp0 = 0, air0 = 0, wti0 = 0;
  const float* t = sched.TIMYRS;
  for (int32_t k = 1; k <= year_count(NPRJYR); ++k) {
    const float year = static_cast<float>(k);
    const float oil = SDINT(t, sched.CUMOIL, NPTS, year);
    const float gas = SDINT(t, sched.CUMGAS, NPTS, year);
    const float wtp = SDINT(t, sched.CUMWTP, NPTS, year);
    const float air = SDINT(t, sched.CUMAIR, NPTS, year);
    const float wti = SDINT(t, sched.CUMWTI, NPTS, year);
    // Beyond the end of the schedule the cumulative values hold: 0 a year.
    y.PTOIL[k - 1] = (LD)oil - oil0;
    y.PTGAS[k - 1] = (LD)gas - gas0;
    y.PTWTP[k - 1] = (LD)wtp - wtp0;
    y.PTAIR[k - 1] = (LD)air - air0;
    y.PTWTI[k - 1] = (LD)wti - wti0;
    oil0 = oil, gas0 = gas, wtp0 = wtp, air0 = air, wti0 = wti;
    // A full year of the compressor's electric energy, kWh.
    y.PTKWH[k - 1] = compressor_energy_kwh(HPCOMP);
  }
}

}  // namespace pyrald
