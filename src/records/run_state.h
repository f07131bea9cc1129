// Everything one run works on: the case records (plain data) and the run's
// files (the units, the writer, the plot file's name). One object lives for
// the whole run and is passed by reference.
#pragma once
#include <optional>
#include <string>

#include "records/extended_precision.h"

#include "io/units.h"
#include "io/writer.h"
#include "records/case_records.h"
#include "records/input_override.h"

namespace pyrald {

// PLTNAM holds this mark until a plot file is open. Whether one is open is
// told by units.plot, not by the name: any name can be a plot file's.
inline const std::string kNoPlotFile = "..." + std::string(61, ' ');

struct RunState : CaseRecords {
  // Files of the run.
  std::string PLTNAM = kNoPlotFile;
  std::optional<std::string> plot_path_arg;  // plot file named on the command line, if any
  // Input values a sweep sets as their records are read; none in a plain run.
  const InputOverride* input_override = nullptr;

  Units units;
  Writer writer{units};

  CaseRecords& records() { return *this; }
  const CaseRecords& records() const { return *this; }

  template <typename... Args>
  void write(int unit, LayoutText layout, const Args&... args) {
    writer.write(unit, layout, args...);
  }
};

// The unit numbers the case records name: the scratch copy, the report and
// the plot file.
inline void wire_units(CaseControl& cc) {
  cc.LUSCR = kScratchUnit;
  cc.LUOUT = kReportUnit;
  cc.LUPLT = kPlotUnit;
}

}  // namespace pyrald
