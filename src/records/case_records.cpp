#include "records/case_records.h"

#include <cstring>

namespace pyrald {

void clear_case_state(CaseRecords& rec) {
  clear_pattern_part(rec);
  rec.sched = {};
  clear_economic_part(rec);
}

void clear_pattern_part(CaseRecords& rec) {
  rec.cc.NPTS = 0;
  rec.cc.IERR = 0;
  // The pattern scalars go with the schedule, so that a case whose input was
  // incomplete reports zeros rather than the last case's pattern.
  rec.pat = {};
}

void clear_economic_part(CaseRecords& rec) {
  rec.econ.y = {};
  rec.er.p = {};
  rec.er.c = {};
}

CarriedRecords carried(const CaseRecords& rec) {
  CarriedRecords c;
  c.cc = rec.cc;
  c.res = rec.res;
  c.fluid = rec.fluid;
  c.HNET = rec.HNET;
  c.econ_s = rec.econ.s;
  std::memcpy(c.RELOIL, rec.econ.RELOIL, sizeof c.RELOIL);
  std::memcpy(c.SECOIL, rec.econ.SECOIL, sizeof c.SECOIL);
  std::memcpy(c.PATZON, rec.econ.PATZON, sizeof c.PATZON);
  c.er_r = rec.er.r;
  c.ecin = rec.ecin;
  return c;
}

void restore(CaseRecords& rec, const CarriedRecords& c) {
  rec.cc = c.cc;
  rec.res = c.res;
  rec.fluid = c.fluid;
  rec.HNET = c.HNET;
  rec.econ.s = c.econ_s;
  std::memcpy(rec.econ.RELOIL, c.RELOIL, sizeof c.RELOIL);
  std::memcpy(rec.econ.SECOIL, c.SECOIL, sizeof c.SECOIL);
  std::memcpy(rec.econ.PATZON, c.PATZON, sizeof c.PATZON);
  rec.er.r = c.er_r;
  rec.ecin = c.ecin;
}

}  // namespace pyrald
