// Everything one run works on: the shared records of the case, the open files
// and the writer. One object lives for the whole run and is passed by reference.
#pragma once
#include <optional>
#include <string>

#include "records/extended_precision.h"

#include "records/schedule_record.h"
#include "records/econ_results.h"
#include "records/econ_data.h"
#include "records/econ_input_carry.h"
#include "records/input_override.h"
#include "io/units.h"
#include "io/writer.h"
#include "records/reservoir_records.h"

namespace pyrald {

// PLTNAM holds this mark until a plot file is open. Whether one is open is
// told by units.plot, not by the name: any name can be a plot file's.
inline const std::string kNoPlotFile = "..." + std::string(61, ' ');

struct RunState {
  // Shared records: all zero at the start of the run. What each case clears
  // is done by clear_case_state, one assignment per cleared part.
  CaseControl cc;         // kept across cases, but NPTS and IERR
  ReservoirData res;      // kept across cases: a null value keeps the last one
  FluidProperties fluid;  // kept across cases
  float HNET = 0;         // kept across cases: formation net thickness as read, ft
  PatternScalars pat;     // cleared per case
  Schedule sched;         // cleared per case
  EconData econ;          // econ.y cleared per case; see EconData
  EconResults er;         // er.p and er.c cleared per case; er.r kept
  EconInputCarry ecin;    // kept across cases

  // Driver state.
  std::string PLTNAM = kNoPlotFile;
  std::optional<std::string> plot_path_arg;  // plot file named on the command line, if any
  // Input values a sweep sets as their records are read; none in a plain run.
  const InputOverride* input_override = nullptr;

  Units units;
  Writer writer{units};

  template <typename... Args>
  void write(int unit, LayoutText layout, const Args&... args) {
    writer.write(unit, layout, args...);
  }
};

// The per-case reset: what the driver clears before each case's title read.
void clear_case_state(RunState& st);

}  // namespace pyrald
