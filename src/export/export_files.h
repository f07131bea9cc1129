// The files an export writes beside the report: each is created once and
// never overwritten, and the directory is checked before the run starts so
// that a refused export leaves no report behind.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace pyrald {

// The path of case<N>-<kind>.svg in dir.
std::string case_svg_path(const std::string& dir, long case_number, std::string_view kind);
// Whether name is case<N>-<kind>.svg, N one or more digits, for one of kinds.
bool is_case_svg(std::string_view name, std::span<const std::string_view> kinds);

// Creates dir when it is missing. Fatal when dir is not a directory or an
// entry already in it is one the export writes (is_ours), naming that entry
// as a file_role.
void prepare_export_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                              bool (*is_ours)(std::string_view name));

// Creates the file, which must not exist yet (it is never overwritten), and
// writes bytes to it. Fatal on failure; role names the file in the report.
void write_new_file(const std::string& path, std::string_view bytes, std::string_view role);

}  // namespace pyrald
