/*
 * Builds the names of the per-case SVG files and recognises them again, so a change to the name
 * pattern has to be made in both functions.
 */
#include "export/export_files.h"

#include <filesystem>


namespace pyrald {

namespace fs = std::filesystem;

std::string case_svg_path(const std::string& dir, long case_number, std::string_view kind) {
  return (fs::path(dir) / ("case" + std::to_string(case_number) + "-" + std::string(kind) + ".svg")).string();
}

bool is_case_svg(std::string_view name, std::span<const std::string_view> kinds) {
  constexpr std::string_view prefix = "case", suffix = ".svg";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  name.remove_prefix(prefix.size());
  name.remove_suffix(suffix.size());
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // Rejects case-npv.svg (no digits) and case12.svg (no dash); case12-npv.svg goes on with npv,
  // which must equal one of the kinds exactly.
  if (digits == 0 || digits == name.size() || name[digits] != '-') return false;
  name.remove_prefix(digits + 1);
  for (std::string_view kind : kinds)
    if (name == kind) return true;
  return false;
}

}  // namespace pyrald
