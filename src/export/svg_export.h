// The --svg export: for every economic case the three plot pages
// (case<N>-production.svg, case<N>-cumulative.svg, case<N>-injection.svg),
// the after-tax cash flows (case<N>-cashflow.svg) and the NPV profile
// (case<N>-npv.svg); for every case with a performance schedule the pattern
// performance (case<N>-performance.svg). Nothing here touches the report or
// the plot file.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "econ_analysis/standard_measures.h"
#include "io/output_files.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// Before anything runs: fatal when dir cannot take the files or an SVG file
// of the export is already there (case<N>-<kind>.svg) and is not to be
// replaced, naming the file. Creates nothing.
void check_svg_directory(const OutputFiles& files, const std::string& dir);
// Creates the directory when it is missing.
void prepare_svg_directory(OutputFiles& files, const std::string& dir);

// Writes the case's files, each complete before it gets its name. Fatal when
// a file exists or cannot be written.
// The NPV profile draws its standard curve with the given timing; volumes
// and rates are in the unit system's units.
void write_case_svgs(OutputFiles& files, const std::string& dir, const CaseIdentity& id, const RunState& st,
                     FlowTiming timing = FlowTiming::end, UnitSystem units = UnitSystem::oilfield);

// The same in two steps: the case's documents made (on any thread, several
// at once), each with its path, and then written in that order.
using CaseSvgs = std::vector<std::pair<std::string, std::string>>;
CaseSvgs make_case_svgs(const std::string& dir, const CaseIdentity& id, const RunState& st,
                        FlowTiming timing = FlowTiming::end, UnitSystem units = UnitSystem::oilfield);
void write_case_svgs(OutputFiles& files, const CaseSvgs& svgs);

}  // namespace pyrald
