/*
 * Saves and restores the state a case starts from, compares two such states by their input, and
 * copies results between them.
 */
#include "driver/parallel_case_start.h"

#include <cstring>

namespace pyrald {
namespace {

// Compares bytes, not values: 0.0 and -0.0 differ, while a NaN matches its exact copy.
template <typename T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void keep(const RunState& st, ParallelCaseStart& c) {
  c.records = carried(st);
  c.PLTNAM = st.PLTNAM;
}

void restore(const ParallelCaseStart& c, RunState& st) {
  restore(st, c.records);
  st.PLTNAM = c.PLTNAM;
}

// Works on copies with the counters zeroed, so states differing only in NPTS, say 12 and 40,
// match.
bool same_carried_input(const CarriedRecords& a, const CarriedRecords& b) {
  CaseControl ca = a.cc, cb = b.cc;
  ca.NPTS = cb.NPTS = 0;
  ca.IERR = cb.IERR = 0;
  EconScalars sa = a.econ_s, sb = b.econ_s;
  sa.NYRS = sb.NYRS = 0;
  return same_bits(ca, cb) && same_bits(a.res, b.res) && same_bits(a.fluid, b.fluid) &&
         same_bits(a.HNET, b.HNET) && same_bits(sa, sb) && same_bits(a.ecin, b.ecin);
}

// NPTS and IERR are not copied, though same_carried_input ignores them.
void take_results(CarriedRecords& to, const CarriedRecords& from) {
  to.er_r = from.er_r;
  std::memcpy(to.RELOIL, from.RELOIL, sizeof to.RELOIL);
  std::memcpy(to.SECOIL, from.SECOIL, sizeof to.SECOIL);
  std::memcpy(to.PATZON, from.PATZON, sizeof to.PATZON);
  to.econ_s.NYRS = from.econ_s.NYRS;
}

}  // namespace pyrald
