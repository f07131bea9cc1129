#include "export/export_files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/fatal.h"
#include "io/units.h"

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
  if (digits == 0 || digits == name.size() || name[digits] != '-') return false;
  name.remove_prefix(digits + 1);
  for (std::string_view kind : kinds)
    if (name == kind) return true;
  return false;
}

void prepare_export_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                              bool (*is_ours)(std::string_view name)) {
  if (dir.find('\0') != std::string::npos) fail(dir, 0, "file name holds a NUL character", {}, dir_role);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) fail(dir, 0, "cannot create the directory: " + ec.message(), {}, dir_role);
  if (!fs::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, dir_role);
  fs::directory_iterator it(dir, ec);
  if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, dir_role);
  for (const fs::directory_entry& e : it) {
    if (is_ours(e.path().filename().string()))
      fail(e.path().string(), 0, "file exists and is not overwritten", {}, file_role);
  }
}

void write_new_file(const std::string& name, std::string_view bytes, std::string_view role) {
  const int fd = create_new_fd(name, role);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      fail_errno(name, 0, "write failed", err, role);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0) fail_errno(name, 0, "write failed", errno, role);
}

}  // namespace pyrald
