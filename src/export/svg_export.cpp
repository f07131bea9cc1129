/*
 * Makes the SVG documents of a case and hands them to the output files. The directory is checked
 * first, then created, then each case is written. make_case_svgs only builds path and text pairs
 * in memory, so a case's documents are all complete before the first one is written.
 */
#include "export/svg_export.h"

#include <array>
#include <string_view>

#include "export/case_charts.h"
#include "export/export_files.h"
#include "export/svg_plots.h"

namespace pyrald {

namespace {

constexpr std::string_view kRole = "SVG plot file";
// Holds every kind that make_case_svgs puts in a file name; a kind missing here would not be
// recognised by the directory check.
constexpr std::array<std::string_view, 6> kKinds = {"production", "cumulative", "injection",
                                                    "cashflow",   "npv",        "performance"};

bool is_plot_file(std::string_view name) { return is_case_svg(name, kKinds); }

}  // namespace

void check_svg_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, "SVG directory", kRole, is_plot_file);
}

void prepare_svg_directory(OutputFiles& files, const std::string& dir) {
  files.make_directory(dir, "SVG directory");
}

void write_case_svgs(OutputFiles& files, const std::string& dir, const CaseIdentity& id, const RunState& st,
                     FlowTiming timing, UnitSystem units) {
  write_case_svgs(files, make_case_svgs(dir, id, st, timing, units));
}

CaseSvgs make_case_svgs(const std::string& dir, const CaseIdentity& id, const RunState& st, FlowTiming timing,
                        UnitSystem units) {
  CaseSvgs out;
  // Economic results alone are not enough: IECON must also be 1 or 2 for the five economic plots.
  const bool economics = id.economics && (st.cc.IECON == 1 || st.cc.IECON == 2);
  if (economics) {
    const PlotSelection sel = select_plot_pages(st.econ, kYears);
    for (int32_t p = 0; p < kPlotPages; ++p)
      out.emplace_back(case_svg_path(dir, id.number, kSvgPageNames[static_cast<std::size_t>(p)]),
                       plot_page_svg(sel, p, id.number, units));
    out.emplace_back(case_svg_path(dir, id.number, "cashflow"), cash_flow_svg(id, st));
    out.emplace_back(case_svg_path(dir, id.number, "npv"), npv_profile_svg(id, st, timing));
  }
  // Independent of the economics, so a case can yield this document alone, or none at all when
  // NPTS is 0.
  if (st.cc.NPTS > 0) out.emplace_back(case_svg_path(dir, id.number, "performance"), performance_svg(id, st, units));
  return out;
}

void write_case_svgs(OutputFiles& files, const CaseSvgs& svgs) {
  for (const auto& [path, doc] : svgs) files.write_file(path, doc, kRole);
}

}  // namespace pyrald
