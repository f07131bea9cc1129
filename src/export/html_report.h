// The --html export: one self-contained index.html in a directory, the deck,
// a table of every case, and per case its key figures, its charts as inline
// SVG and its yearly cash flows. No script, no network, one page break per
// case when printed. Case sections are kept in a scratch file as the run
// goes, so memory stays flat, and the page is written when the run ends; it
// gets its name only when the whole run succeeded (see OutputFiles).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "io/output_files.h"
#include "econ_analysis/standard_measures.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

class HtmlReport {
 public:
  // Before anything runs: fatal when dir cannot take the page or an
  // index.html is already there and is not to be replaced. Creates nothing.
  static void check(const OutputFiles& files, const std::string& dir);

  // Creates dir when missing and the page, filled when the run ends; deck is
  // the input deck's name, its text shown when it is a regular file.
  // deck is the input deck's name, its text shown when it is a regular file;
  // the standard decision measures follow 'timing'; volumes, rates and
  // pressures are in the unit system's units.
  HtmlReport(OutputFiles& files, const std::string& dir, const std::string& deck,
             FlowTiming timing = FlowTiming::end, UnitSystem units = UnitSystem::oilfield);
  ~HtmlReport();
  HtmlReport(const HtmlReport&) = delete;
  HtmlReport& operator=(const HtmlReport&) = delete;

  void write_case(const CaseIdentity& id, const RunState& st);
  // Writes index.html; fatal on a write error. Quietly, after a failure of
  // the run, which removes the page: only closes it.
  void close(bool quietly = false);

 private:
  std::string dir_, deck_, deck_text_;
  std::string made_by_;  // the footer's account of the run (see made_by_list)
  bool deck_shown_ = false;
  std::vector<std::string> summary_rows_;  // one <tr> per case
  std::FILE* sections_ = nullptr;          // the case sections so far
  std::FILE* page_ = nullptr;              // the page, under its temporary name
  std::string path_;
  bool closed_ = false;
  FlowTiming timing_;
  UnitSystem units_;
};

// The footer's list of the facts that made the page, as the run's run.json
// states them (program, command line, deck and its SHA-256, seed, options):
// a <dl>, empty when there are none.
std::string made_by_list(const nlohmann::ordered_json& facts);

// The page's parts, for tests: the section of one case.
std::string html_case_section(const CaseIdentity& id, const RunState& st, FlowTiming timing = FlowTiming::end,
                              UnitSystem units = UnitSystem::oilfield);

}  // namespace pyrald
