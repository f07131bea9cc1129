// The --html export: one self-contained index.html in a directory, results
// first: a table of every case, the comparison of every economic case with a
// base case, then per case its key figures, its charts as inline SVG and its
// yearly cash flows, and the deck last, folded. No script, no network; on
// paper every case starts a page and no heading is left at a page's foot.
// Case sections and the figures of the summary and comparison are kept in
// scratch files as the run goes, so memory stays flat in the deck's length;
// the page is written when the run ends, the figures read back once per
// table, and gets its name only when the whole run succeeded (see
// OutputFiles).
#pragma once
#include <cstdio>
#include <string>

#include "export/html_page.h"
#include "export/html_summary.h"
#include "io/output_files.h"
#include "econ_analysis/standard_measures.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// What one case adds to the page: its section and the figures of its rows in
// the summary and the comparison, made ahead of their writing.
struct HtmlCasePiece {
  std::string section;
  HtmlCaseFigures figures;
};

class HtmlReport {
 public:
  // Before anything runs: fatal when dir cannot take the page or an
  // index.html is already there and is not to be replaced. Creates nothing.
  static void check(const OutputFiles& files, const std::string& dir);

  // Creates dir when missing and the page, filled when the run ends; deck is
  // the input deck's name, its text shown when it is a regular file; the
  // standard decision measures follow 'timing'. The comparison's base is
  // case base_case (--base N), 0 the first economic case; volumes, rates and
  // pressures are in the unit system's units.
  HtmlReport(OutputFiles& files, const std::string& dir, const std::string& deck,
             FlowTiming timing = FlowTiming::end, long base_case = 0,
             UnitSystem units = UnitSystem::oilfield);
  ~HtmlReport();
  HtmlReport(const HtmlReport&) = delete;
  HtmlReport& operator=(const HtmlReport&) = delete;

  void write_case(const CaseIdentity& id, const RunState& st);
  // The same in two steps: the piece made (on any thread, several at once)
  // and then written, in deck order.
  HtmlCasePiece make_piece(const CaseIdentity& id, const RunState& st) const;
  void write_piece(const HtmlCasePiece& piece);
  // Writes index.html; fatal on a write error. Quietly, after a failure of
  // the run, which removes the page: only closes it.
  void close(bool quietly = false);
  // After close: not empty when the base case asked for is no economic case
  // of the deck, so that the page has no comparison (a warning: status 1).
  const std::string& base_warning() const { return base_warning_; }

 private:
  std::string dir_, deck_, deck_text_;
  std::string made_by_;  // the footer's account of the run (see made_by_list)
  bool deck_shown_ = false;
  std::FILE* sections_ = nullptr;          // the case sections so far
  std::FILE* figures_ = nullptr;           // their figures, in deck order (html_figures_file.h)
  std::string record_;                     // a case's figures as written there, its buffer kept
  std::FILE* page_ = nullptr;              // the page, under its temporary name
  std::string path_;
  bool closed_ = false;
  FlowTiming timing_;
  long base_asked_ = 0;
  std::string base_warning_;
  UnitSystem units_;

  void write_results();
};

// The page's parts, for tests: the section of one case.
std::string html_case_section(const CaseIdentity& id, const RunState& st, FlowTiming timing = FlowTiming::end,
                              UnitSystem units = UnitSystem::oilfield);

}  // namespace pyrald
