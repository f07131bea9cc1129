#include "export/svg_export.h"

#include <string_view>

#include "export/export_files.h"
#include "export/svg_plots.h"

namespace pyrald {

namespace {

constexpr std::string_view kRole = "SVG plot file";

bool is_plot_file(std::string_view name) { return is_case_svg(name, kSvgPageNames); }

}  // namespace

void check_svg_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, "SVG directory", kRole, is_plot_file);
}

void prepare_svg_directory(OutputFiles& files, const std::string& dir) {
  files.make_directory(dir, "SVG directory");
}

void write_case_svgs(OutputFiles& files, const std::string& dir, long case_number, const EconData& econ) {
  const PlotSelection sel = select_plot_pages(econ, kYears);
  for (int32_t p = 0; p < kPlotPages; ++p)
    files.write_file(case_svg_path(dir, case_number, kSvgPageNames[static_cast<std::size_t>(p)]),
                   plot_page_svg(sel, p, case_number), kRole);
}

}  // namespace pyrald
