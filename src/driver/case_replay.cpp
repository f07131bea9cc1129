/*
 * Lets a case be run again from the state that the case before it left. The carried records are
 * copied out of one run state and put back into another or the same one, the outputs are swapped
 * for silent ones, and the figures are read once the case has run. Restoring replaces cc whole,
 * unit numbers included, so silent units set earlier keep their files but take the carried
 * numbers.
 */
#include "driver/case_replay.h"

#include <algorithm>
#include <cstring>

namespace pyrald {

CarriedRecords carried(const RunState& st) {
  CarriedRecords c;
  c.cc = st.cc;
  c.res = st.res;
  c.fluid = st.fluid;
  c.HNET = st.HNET;
  c.econ_s = st.econ.s;
  std::memcpy(c.RELOIL, st.econ.RELOIL, sizeof c.RELOIL);
  std::memcpy(c.SECOIL, st.econ.SECOIL, sizeof c.SECOIL);
  std::memcpy(c.PATZON, st.econ.PATZON, sizeof c.PATZON);
  c.er_r = st.er.r;
  c.ecin = st.ecin;
  return c;
}

// Must cover the same records as carried(); one missing here would keep the value the last replay
// left.
void restore(RunState& st, const CarriedRecords& c) {
  st.cc = c.cc;
  st.res = c.res;
  st.fluid = c.fluid;
  st.HNET = c.HNET;
  st.econ.s = c.econ_s;
  std::memcpy(st.econ.RELOIL, c.RELOIL, sizeof c.RELOIL);
  std::memcpy(st.econ.SECOIL, c.SECOIL, sizeof c.SECOIL);
  std::memcpy(st.econ.PATZON, c.PATZON, sizeof c.PATZON);
  st.er.r = c.er_r;
  st.ecin = c.ecin;
}

void give_silent_units(RunState& st) {
  st.units.console_out = OutputUnit::discarding("console output");
  st.units.console_in = InputUnit::from_string("console input", "");
  st.units.report = OutputUnit::discarding("report");
  st.units.plot = OutputUnit::discarding("plot");
  st.PLTNAM = kNoPlotFile;
  st.cc.LUSCR = kScratchUnit;
  st.cc.LUOUT = kReportUnit;
  st.cc.LUPLT = kPlotUnit;
}

SweepOutcome outcome_of(const CaseIdentity& id, const RunState& st) {
  SweepOutcome o;
  o.recovery = final_recovery(st.sched, st.cc.NPTS);
  o.economics = id.economics;
  if (!id.economics) return o;
  const ResultScalars& r = st.er.r;
  // Keeps the index inside CUMATC: NYRS of 0 reads element 0, and NYRS above kYears reads element
  // kYears - 1.
  const int life = std::clamp(st.econ.s.NYRS, 1, kYears);
  o.economic_life = r.ECLIFE;
  o.cum_atcf = st.er.c.CUMATC[life - 1];
  o.mean_dcf = r.DCFAT;
  o.rate_of_return = r.RORPCT;
  o.payout = r.PAYOUT;
  o.investment_efficiency = r.INVEFF;
  return o;
}

}  // namespace pyrald
