#include "run/parallel_case_start.h"

#include <cstring>

namespace pyrald {

void keep(const RunState& st, ParallelCaseStart& c) {
  c.records = carried(st);
  c.PLTNAM = st.PLTNAM;
}

void restore(const ParallelCaseStart& c, RunState& st) {
  restore(st, c.records);
  st.PLTNAM = c.PLTNAM;
}

bool same_carried_input(const CarriedRecords& a, const CarriedRecords& b) {
  // Bit for bit, once both have the same (no) results and cleared counts:
  // every other carried record, present or added later, is compared.
  // Every byte of CarriedRecords is a field (asserted where it is declared).
  static const CarriedRecords no_results{};
  CarriedRecords x = a, y = b;
  take_results(x, no_results);
  take_results(y, no_results);
  x.cc.NPTS = y.cc.NPTS = 0;
  x.cc.IERR = y.cc.IERR = 0;
  return std::memcmp(&x, &y, sizeof x) == 0;
}

void take_results(CarriedRecords& to, const CarriedRecords& from) {
  to.er_r = from.er_r;
  std::memcpy(to.RELOIL, from.RELOIL, sizeof to.RELOIL);
  std::memcpy(to.SECOIL, from.SECOIL, sizeof to.SECOIL);
  std::memcpy(to.PATZON, from.PATZON, sizeof to.PATZON);
  to.econ_s.NYRS = from.econ_s.NYRS;
}

}  // namespace pyrald
