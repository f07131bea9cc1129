// The --svg export: the three plot pages of every economic case as SVG files
// case<N>-production.svg, case<N>-cumulative.svg and case<N>-injection.svg
// in one directory. Nothing here touches the report or the plot file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/econ_data.h"

namespace pyrald {

// Creates the directory when it is missing. An SVG plot file already there
// (case<N>-<page>.svg) is refused, like an existing report, before anything
// runs: fatal, naming the file.
void prepare_svg_directory(const std::string& dir);

// Writes the case's three pages from the economic data (NYRS points, the
// economic title). Fatal when a file exists or cannot be written.
void write_case_svgs(const std::string& dir, long case_number, const EconData& econ);

}  // namespace pyrald
