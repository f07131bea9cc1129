// The --html page of a sweep or a Monte Carlo run: DIR/index.html with a
// table of every case first, then a section per case (its tables and charts),
// the deck last, folded. Sections are kept in a scratch file as the study
// goes, so that memory stays flat; the page gets its name only when the whole
// study succeeded (see OutputFiles).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "io/output_files.h"

namespace pyrald {

class HtmlStudyPage {
 public:
  // Before anything runs: fatal when dir cannot take the page or an
  // index.html is already there and is not to be replaced. Creates nothing.
  static void check(const OutputFiles& files, const std::string& dir);

  // Creates dir when missing and the page under its temporary name. h1 heads
  // the page; the summary table has these headings.
  HtmlStudyPage(OutputFiles& files, const std::string& dir, const std::string& deck, std::string h1,
                std::vector<std::string> summary_headings);
  ~HtmlStudyPage();
  HtmlStudyPage(const HtmlStudyPage&) = delete;
  HtmlStudyPage& operator=(const HtmlStudyPage&) = delete;

  // A case: its row of the summary table (a <tr>) and its section.
  void add_case(std::string summary_row, const std::string& section);
  // Writes the page; 'sub' the line under the heading, 'notes' (HTML) what
  // follows the summary table. Quietly, after a failure: only closes it.
  void close(const std::string& sub, const std::string& notes, bool quietly = false);

 private:
  std::string deck_, deck_text_, made_by_, h1_, path_;
  bool deck_shown_ = false, closed_ = false;
  std::vector<std::string> headings_, rows_;
  std::FILE* sections_ = nullptr;
  std::FILE* page_ = nullptr;
};

}  // namespace pyrald
