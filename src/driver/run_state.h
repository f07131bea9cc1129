// Everything one run works on: the shared records of the case, the open files
// and the writer. One object lives for the whole run and is passed by reference.
#pragma once
#include <string>

#include "combustion/schedule_record.h"
#include "econ_analysis/econ_results.h"
#include "econ_input/econ_data.h"
#include "io/units.h"
#include "io/writer.h"
#include "reservoir/records.h"

namespace pyrald {

// PLTNAM holds this mark until a plot file is open.
inline const std::string kNoPlotFile = "..." + std::string(61, ' ');

struct RunState {
  // Shared records: all zero at the start of the run.
  CaseControl cc;
  ReservoirData res;
  FluidProperties fluid;
  float HNET = 0;  // formation net thickness as read, ft
  PatternScalars pat;
  Schedule sched;
  EconData econ;
  EconResults er;

  // Driver state.
  std::string PLTNAM = kNoPlotFile;
  std::string plot_path_arg;  // plot file named on the command line, if any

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
