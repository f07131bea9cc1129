#include "cli/run_exports.h"

#include "export/svg_export.h"

namespace pyrald {
namespace {

struct PlainRunPiece final : CaseExportPiece {
  CsvCaseRows csv;
  CaseSvgs svgs;
  HtmlCasePiece html;
  XlsxCasePiece xlsx;
};

}  // namespace

CaseExports plain_run_exports(CsvExport* csv, HtmlReport* html, XlsxExport* xlsx, OutputFiles& files,
                              const std::string& svg_dir, FlowTiming timing, UnitSystem units) {
  if (!csv && !html && !xlsx && svg_dir.empty()) return {};
  CaseExports exports;
  // Reads only what the exports were set up with: any number of threads at once.
  exports.make = [csv, html, xlsx, svg_dir, timing, units](const CaseIdentity& id, const RunState& st) {
    auto piece = std::make_unique<PlainRunPiece>();
    if (csv) csv->make_rows(id, st, piece->csv);
    // Every case's charts; the plot pages of every economic case, also
    // those without plots.
    if (!svg_dir.empty()) piece->svgs = make_case_svgs(svg_dir, id, st, timing, units);
    if (html) piece->html = html->make_piece(id, st);
    if (xlsx) piece->xlsx = xlsx->make_piece(id, st);
    return std::unique_ptr<CaseExportPiece>(std::move(piece));
  };
  exports.write = [csv, html, xlsx, &files](const CaseExportPiece& p) {
    const auto& piece = static_cast<const PlainRunPiece&>(p);
    if (csv) csv->write_rows(piece.csv);
    write_case_svgs(files, piece.svgs);
    if (html) html->write_piece(piece.html);
    if (xlsx) xlsx->write_piece(piece.xlsx);
  };
  return exports;
}

}  // namespace pyrald
