/*
 * Supports running a deck's cases again without a report. The start of a case is kept while the
 * base run goes through the deck, the replay works on units that discard their output, and its
 * figures are then gathered into one outcome for comparison.
 */
#include "studies/case_replay.h"

#include <algorithm>

namespace pyrald {

void give_silent_units(RunState& st) {
  st.units.console_out = OutputUnit::discarding("console output");
  st.units.console_in = InputUnit::from_string("console input", "");
  st.units.report = OutputUnit::discarding("report");
  st.units.plot = OutputUnit::discarding("plot");
  st.PLTNAM = kNoPlotFile;
  wire_units(st.cc);
}

SweepOutcome outcome_of(const CaseIdentity& id, const RunState& st) {
  SweepOutcome o;
  o.recovery = final_recovery(st.sched, st.cc.NPTS);
  o.economics = id.economics;
  // A case without economics keeps the defaults of every figure below.
  if (!id.economics) return o;
  const ResultScalars& r = st.er.r;
  // Keeps the index life - 1 within 0 to kYears - 1, even for a year count of 0.
  const int life = std::clamp(st.econ.s.NYRS, 1, kYears);
  o.economic_life = r.ECLIFE;
  o.cum_atcf = st.er.c.CUMATC[life - 1];
  o.mean_dcf = r.DCFAT;
  o.rate_of_return = r.RORPCT;
  o.payout = r.PAYOUT;
  o.investment_efficiency = r.INVEFF;
  const MeasureFlows flows = measure_flows(st.econ, st.er);
  for (FlowTiming t : {FlowTiming::end, FlowTiming::mid}) {
    StandardOutcome& m = o.standard[t == FlowTiming::end ? 0 : 1];
    const double headline = kHeadlineRatePct / 100;
    m.npv10 = net_present_value(flows, headline, t);
    const Irr irr = internal_rate_of_return(flows, t);
    m.irr_outcome = irr.outcome;
    m.irr_pct = irr.rate * 100;
    m.payout_discounted = payout(flows, true, headline, t);
  }
  return o;
}

void keep_case_start(CaseStart& out, ScratchFile& scratch, const CarriedRecords& before) {
  // Records are appended to out, so it must come in fresh. The newline after each lets a replay
  // find its place by counting lines.
  scratch.rewind_for_reading();
  out.deck_name = scratch.in->name();
  out.first_record = scratch.in->reported_record();
  std::string rec;
  while (scratch.in->next_record(rec)) out.records += rec + "\n";
  out.before = before;
}

}  // namespace pyrald
