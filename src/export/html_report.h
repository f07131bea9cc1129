// The --html export: one self-contained index.html in a directory, the deck,
// a table of every case, and per case its key figures, its charts as inline
// SVG and its yearly cash flows. No script, no network, one page break per
// case when printed. Case sections and the cases' rows of the table are kept
// in scratch files as the run goes, so memory stays flat however long the
// deck, and the page is written when the run ends; it gets its name only
// when the whole run succeeded (see OutputFiles).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "io/output_files.h"
#include "econ_analysis/standard_measures.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// What one case adds to the page: its section and its row of the table of
// cases, made ahead of their writing.
struct HtmlCasePiece {
  std::string section, row;
};

class HtmlReport {
 public:
  // Before anything runs: fatal when dir cannot take the page or an
  // index.html is already there and is not to be replaced. Creates nothing.
  static void check(const OutputFiles& files, const std::string& dir);

  // Creates dir when missing and the page, filled when the run ends; deck is
  // the input deck's name, its text shown when it is a regular file.
  // deck is the input deck's name, its text shown when it is a regular file;
  // the standard decision measures follow 'timing'.
  HtmlReport(OutputFiles& files, const std::string& dir, const std::string& deck,
             FlowTiming timing = FlowTiming::end);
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

 private:
  std::string dir_, deck_, deck_text_;
  std::string made_by_;  // the footer's account of the run (see made_by_list)
  bool deck_shown_ = false;
  long cases_ = 0;
  std::FILE* rows_ = nullptr;      // the rows of the table of cases so far, one <tr> per case
  std::FILE* sections_ = nullptr;  // the case sections so far
  std::FILE* page_ = nullptr;              // the page, under its temporary name
  std::string path_;
  bool closed_ = false;
  FlowTiming timing_;
};

// The footer's list of the facts that made the page, as the run's run.json
// states them (program, command line, deck and its SHA-256, seed, options):
// a <dl>, empty when there are none.
std::string made_by_list(const nlohmann::ordered_json& facts);

// The page's parts, for tests: the section of one case.
std::string html_case_section(const CaseIdentity& id, const RunState& st, FlowTiming timing = FlowTiming::end);

}  // namespace pyrald
