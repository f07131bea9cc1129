#include "export/svg_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>

#include "export/svg_plots.h"
#include "io/fatal.h"

namespace pyrald {

namespace {

constexpr std::string_view kRole = "SVG plot file";

std::filesystem::path page_path(const std::string& dir, long case_number, std::string_view page) {
  return std::filesystem::path(dir) / ("case" + std::to_string(case_number) + "-" + std::string(page) + ".svg");
}

}  // namespace

void write_new_file(const std::string& name, std::string_view bytes, std::string_view role) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) fail(name, 0, "file exists and is not overwritten", {}, role);
    fail_errno(name, 0, "cannot create", errno, role);
  }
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

void prepare_svg_directory(const std::string& dir) {
  if (dir.find('\0') != std::string::npos) fail(dir, 0, "file name holds a NUL character", {}, "SVG directory");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) fail(dir, 0, "cannot create the directory: " + ec.message(), {}, "SVG directory");
  if (!std::filesystem::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, "SVG directory");
  static const std::regex plot_file("case[0-9]+-(production|cumulative|injection)\\.svg");
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, "SVG directory");
  for (const std::filesystem::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (std::regex_match(name, plot_file))
      fail(e.path().string(), 0, "file exists and is not overwritten", {}, kRole);
  }
}

void write_case_svgs(const std::string& dir, long case_number, const EconData& econ) {
  const PlotSelection sel = select_plot_pages(econ, kYears);
  for (int32_t p = 0; p < kPlotPages; ++p)
    write_new_file(page_path(dir, case_number, kSvgPageNames[static_cast<std::size_t>(p)]).string(),
                   plot_page_svg(sel, p, case_number), kRole);
}

}  // namespace pyrald
