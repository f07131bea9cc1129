// Helpers shared by the reservoir and combustion tests: a run state with an
// in-memory report, a deck held in memory as the case's scratch copy, and the
// worked example's reservoir.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "combustion/pattern_report.h"
#include "combustion/pattern_sizing.h"
#include "records/run_state.h"
#include "reservoir/checks.h"
#include "reservoir/input_summary.h"
#include "io/writer.h"

namespace pyrald::testing {

inline std::unique_ptr<RunState> make_state() {
  auto st = std::make_unique<RunState>();
  st->units.report = OutputUnit::in_memory("report", true);
  st->cc.LUOUT = kReportUnit;
  st->cc.LUSCR = kScratchUnit;
  st->cc.LUPLT = kPlotUnit;
  return st;
}

// The reservoir records of one case as the scratch copy holds them.
inline void set_deck(RunState& st, std::string_view records) {
  st.units.scratch.in = InputUnit::from_string("deck.dat", records);
}

// The stage routines over the records of a run state.
inline void run_chekr(RunState& st) { CHEKR(st.writer, st.cc, st.res, st.fluid, st.HNET); }
inline void run_out1(RunState& st) { OUT1(st.writer, st.cc, st.res, st.fluid, st.HNET); }
inline void run_resv(RunState& st) { RESV(st.cc, st.res, st.pat, st.sched); }
inline void run_outr(RunState& st) { OUTR(st.writer, st.cc, st.res, st.pat, st.sched); }

inline std::string report(RunState& st) { return st.units.report->contents(); }

// The field as the report prints it.
inline std::string F(float v, int w, int d) { return edit_real(v, w, d); }

// 8 wells on 160 acres, 20 ft, 500 md, 100 cp, 500 psia, 1000 ft, porosity
// 0.3, Soi 0.7, Bo 1.05, Bw 1.0; WAR and Ev left to their defaults. This is
// the state after the checks (one burn zone).
inline void set_worked_example(RunState& st) {
  ReservoirData& r = st.res;
  r.DEPTH = 1000;
  r.PINIT = 500;
  r.TINIT = 81;
  r.HBURN = 20;
  r.PERM = 500;
  r.PORO = 0.3f;
  r.SOI = 0.7f;
  r.SWI = 0.3f;
  r.VISDO = 100;
  r.BOI = 1.05f;
  r.BWI = 1.0f;
  r.DEVARE = 160;
  r.WELLS = 8;
  r.WAR = -1;
  r.EVMAX = 0;
  r.QAIRIN = 0;
  st.cc.NBZ = 1;
}

// The worked example's records as a deck would give them (after the title).
inline constexpr std::string_view kWorkedExampleRecords =
    "0 0 0 0\n"
    "1000. 500. 0\n"
    "20. 500. 0.3\n"
    "0.7 0. 0.3\n"
    "20. 100. 1.05 1.0\n"
    "160. 8. 0. -1. 0. 0.\n";

}  // namespace pyrald::testing
