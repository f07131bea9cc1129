// The figures of the page's summary and comparison, kept in a scratch file
// case by case as the run goes and read back, a case at a time, once per
// table when the page is written: memory stays flat in the deck's length.
// Each case is a record of text lines that say what they hold:
//   case 7 complete 1 economics 1 life 12
//   title 14:Base, 40 acres
//   cells 13
//   n 6:0.4213        (a figure; "w" words for an outcome, "-" an empty cell)
//   ...
//   calendar_year 3: 0 1985 1986
//   atcf 3: -1.25 0.5 0.75
//   cum_atcf 3: -1.25 -0.75 0
//   end
// texts length-prefixed, reals in their shortest form that reads back to
// the same float.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "export/html_summary.h"

namespace pyrald {

// The record of case c, appended to out.
void append_html_figures_record(std::string& out, const HtmlCaseFigures& c);

// Reads the records of a scratch file from its start. 'name' is what an
// error names: a read error or a record that does not read back is fatal.
class HtmlFiguresReader {
 public:
  HtmlFiguresReader(std::FILE* file, std::string name);
  // The next case into c; false at the end of the file.
  bool next(HtmlCaseFigures& c);

 private:
  int get();
  int peek();
  void expect(std::string_view text);
  long integer();
  std::string text();
  std::vector<float> reals(std::string_view label);
  [[noreturn]] void malformed();

  std::FILE* file_;
  std::string name_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, end_ = 0;
};

}  // namespace pyrald
