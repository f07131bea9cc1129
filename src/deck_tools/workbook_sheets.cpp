#include "deck_tools/workbook_sheets.h"

#include <memory>

#include "deck_tools/explain.h"
#include "records/keyword_deck.h"
#include "run/case_loop.h"
#include "run/deck_warnings.h"

namespace pyrald {
namespace {

// Each case's report and plot pages go to memory and are dropped after it.
void fresh_outputs(RunState& st) {
  st.units.report = OutputUnit::in_memory("report", true);
  st.units.plot = OutputUnit::in_memory("plot", false);
}

}  // namespace

void write_deck_sheets(XlsxExport& workbook, const std::string& deck_path) {
  workbook.write_inputs(explained_inputs(deck_path));
  auto st = std::make_unique<RunState>();
  Units& u = st->units;
  u.console_out = OutputUnit::in_memory("console output", false);  // no prompt is ever shown
  u.console_in = InputUnit::from_string("console input", "");
  u.scratch = ScratchFile::create();
  u.deck = open_deck_unit(deck_path);
  fresh_outputs(*st);
  st->PLTNAM = "(workbook: no plot file)";
  wire_units(st->cc);
  DeckWarnings warnings;  // the study reports its own
  run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState& s) {
    workbook.write_case(id, s);
    fresh_outputs(*st);
  });
}

}  // namespace pyrald
