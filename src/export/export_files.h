// Names of the files an export writes beside the report. The files
// themselves are made through the run's OutputFiles (io/output_files.h).
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace pyrald {

// The path of case<N>-<kind>.svg in dir.
std::string case_svg_path(const std::string& dir, long case_number, std::string_view kind);
// Whether name is case<N>-<kind>.svg, N one or more digits, for one of kinds.
bool is_case_svg(std::string_view name, std::span<const std::string_view> kinds);

}  // namespace pyrald
