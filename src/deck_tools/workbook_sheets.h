// The deck's own sheets of a study's workbook (--xlsx with --sweep or
// --monte-carlo): the Summary, Inputs and cash flow sheets that a plain run
// of the deck gives, from a run of the deck in memory (no report, no plot
// file, nothing written).
#pragma once
#include <string>

#include "export/xlsx_export.h"

namespace pyrald {

void write_deck_sheets(XlsxExport& workbook, const std::string& deck_path);

}  // namespace pyrald
