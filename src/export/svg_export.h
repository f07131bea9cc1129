// The --svg export: the three plot pages of every economic case as SVG files
// case<N>-production.svg, case<N>-cumulative.svg and case<N>-injection.svg
// in one directory. Nothing here touches the report or the plot file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "io/output_files.h"
#include "records/econ_data.h"

namespace pyrald {

// Before anything runs: fatal when dir cannot take the pages or an SVG plot
// file is already there (case<N>-<page>.svg) and is not to be replaced,
// naming the file. Creates nothing.
void check_svg_directory(const OutputFiles& files, const std::string& dir);
// Creates the directory when it is missing.
void prepare_svg_directory(OutputFiles& files, const std::string& dir);

// Writes the case's three pages from the economic data (NYRS points, the
// economic title), each complete before it gets its name. Fatal when a file
// exists or cannot be written.
void write_case_svgs(OutputFiles& files, const std::string& dir, long case_number, const EconData& econ);

}  // namespace pyrald
