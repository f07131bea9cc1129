// The --svg export: for every economic case the three plot pages
// (case<N>-production.svg, case<N>-cumulative.svg, case<N>-injection.svg),
// the after-tax cash flows (case<N>-cashflow.svg) and the NPV profile
// (case<N>-npv.svg); for every case with a performance schedule the pattern
// performance (case<N>-performance.svg). Nothing here touches the report or
// the plot file.
#pragma once
#include <string>

#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// Creates the directory when it is missing. An SVG file of the export
// already there is refused, like an existing report, before anything runs:
// fatal, naming the file.
void prepare_svg_directory(const std::string& dir);

// Writes the case's files. Fatal when a file exists or cannot be written.
void write_case_svgs(const std::string& dir, const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
