// The exports of a plain run (--csv, --svg, --html, --xlsx) joined to its case loop:
// each case's rows, documents and page section made where the case runs and
// written, in deck order, after its report pages.
#pragma once
#include <string>

#include "econ_analysis/standard_measures.h"
#include "export/csv_export.h"
#include "export/html_report.h"
#include "export/xlsx_export.h"
#include "io/output_files.h"
#include "run/case_exports.h"

namespace pyrald {

// csv, html and xlsx may be null, svg_dir empty: an export not asked for.
// Nothing at all asked for: an empty CaseExports. The objects named must
// outlive the run of the cases. The charts' volumes and rates are in the
// unit system's units.
CaseExports plain_run_exports(CsvExport* csv, HtmlReport* html, XlsxExport* xlsx, OutputFiles& files,
                              const std::string& svg_dir, FlowTiming timing, UnitSystem units);

}  // namespace pyrald
