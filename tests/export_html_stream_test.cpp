// The page's summary and comparison are written from the figures kept in a
// scratch file, read back once per table; here they are held against the
// same tables made from every case's figures held in memory, on decks where
// the base case comes first, in the middle, after the cases compared with
// it, is no economic case, or is missing; and the scratch records read back
// to the figures written, whatever bytes their texts and reals hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "export/html_figures_file.h"
#include "export/html_page.h"
#include "export/html_report.h"
#include "export/html_summary.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "io/temporary_file.h"
#include "records/run_state.h"
#include "run/case_loop.h"
#include "run/deck_warnings.h"
#include "support/deck_cases.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

const fs::path kExamples = fs::path(PYRALD_SOURCE_DIR) / "examples";

std::string examples(std::initializer_list<const char*> names) {
  std::string deck;
  for (const char* n : names) deck += read_file(kExamples / n);
  return deck;
}

struct Page {
  std::string html;                     // the page as the run wrote it
  std::vector<HtmlCaseFigures> cases;   // every case's figures, kept here
  std::string warning;
};

// A run of deck in this process with the page and a copy of every case's
// figures in memory.
Page run_page(const TempDir& dir, const std::string& deck, long base, FlowTiming timing) {
  auto st = testing::in_memory_run(dir.path(), deck);
  OutputFiles files;
  const std::string html_dir = (dir / "html").string();
  Page p;
  {
    HtmlReport report(files, html_dir, "deck.dat", timing, base);
    DeckWarnings warnings;
    run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState& s) {
      report.write_case(id, s);
      p.cases.push_back(html_case_figures(id, s, timing));
    });
    report.close();
    p.warning = report.base_warning();
  }
  st->units.scratch.close();
  files.finish();
  p.html = read_file(fs::path(html_dir) / "index.html");
  return p;
}

// The results and the comparison as the tables made in memory write them.
std::string in_memory_results(const Page& p, long asked, FlowTiming timing) {
  const long base = html_base_case(p.cases, asked);
  return "<section class=\"results\" id=\"results\">\n" +
         html_kept("h2", "Results", html_summary_table(p.cases, timing, base)) + "</section>\n" +
         html_comparison(p.cases, timing, base, p.warning);
}

std::string streamed_results(const std::string& html) {
  const std::size_t from = html.find("<section class=\"results\""), to = html.find("<section class=\"case\"");
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return html.substr(from, to - from);
}

TEST(HtmlStream, TheStreamedTablesAreThoseMadeInMemory) {
  const std::string four = examples({"economics_two_cases.dat", "economics_unprofitable.dat",
                                     "economics_acrs_midyear.dat"});
  const std::string mixed = examples({"reservoir.dat", "economics_two_cases.dat", "economics_burn_zones.dat",
                                      "economics_borrowing.dat"});
  struct Row {
    const char* what;
    std::string deck;
    long base;
    FlowTiming timing;
    bool warns;
  } rows[] = {
      {"the base after the cases compared with it", four, 3, FlowTiming::end, false},
      {"the base last", four, 4, FlowTiming::mid, false},
      {"the first economic case, after reservoir cases", mixed, 0, FlowTiming::end, false},
      {"a base in the middle, among reservoir cases", mixed, 8, FlowTiming::end, false},
      {"a base that is a reservoir case", mixed, 2, FlowTiming::end, true},
      {"a base beyond the deck", four, 9, FlowTiming::end, true},
      {"no economic case", examples({"reservoir.dat"}), 0, FlowTiming::end, false},
      {"one economic case: nothing to compare", examples({"reservoir.dat", "economics_borrowing.dat"}), 0,
       FlowTiming::end, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const Page p = run_page(dir, row.deck, row.base, row.timing);
    ASSERT_FALSE(p.cases.empty());
    EXPECT_EQ(!p.warning.empty(), row.warns) << p.warning;
    EXPECT_EQ(streamed_results(p.html), in_memory_results(p, row.base, row.timing));
    EXPECT_NE(p.html.find(", " + std::to_string(p.cases.size()) + " cases run.</p>"), std::string::npos);
  }
}

HtmlCaseFigures figures(long number, std::string title, std::vector<float> atcf) {
  HtmlCaseFigures f;
  f.number = number;
  f.title = std::move(title);
  f.cells.assign(kHtmlSummaryColumns, HtmlCell{});
  f.atcf = std::move(atcf);
  return f;
}

void expect_same_reals(const std::vector<float>& a, const std::vector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::isnan(a[k])) EXPECT_TRUE(std::isnan(b[k]) && std::signbit(a[k]) == std::signbit(b[k])) << k;
    else EXPECT_EQ(std::bit_cast<std::uint32_t>(a[k]), std::bit_cast<std::uint32_t>(b[k])) << k << ": " << a[k];
}

TEST(HtmlStream, ScratchRecordsReadBackToTheFiguresWritten) {
  constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<HtmlCaseFigures> cases = {
      figures(1, "", {}),
      figures(2, "title with\nnewline, colon: 12:ab & <markup>\r", {-0.0f, 0.1f, 1e-45f, 3.4028235e38f}),
      figures(300000, std::string("nul\0byte", 8) + "\xff\xfe", {inf, -inf, nan, -nan, 1985.0f}),
  };
  cases[1].economics = true;
  cases[1].complete = false;
  cases[1].economic_life = 31;
  cases[1].cells[0] = {"0.4213", true};
  cases[1].cells[3] = {"not paid out (31.00: L + 1)", false};
  cases[1].cells[12] = {"", true};
  cases[1].calendar_year = {0, 1985, 1986};
  cases[1].cum_atcf = {-2.5f};
  cases[2].cells[5] = {std::string(70000, 'x'), false};  // longer than the reader's buffer
  TempDir dir;
  const TemporaryFile scratch = create_temporary_file("test scratch", dir.path().string());
  std::string bytes;
  for (const HtmlCaseFigures& c : cases) append_html_figures_record(bytes, c);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), scratch.file), bytes.size());
  for (int pass = 0; pass < 2; ++pass) {  // each reader starts at the file's start
    HtmlFiguresReader r(scratch.file, scratch.name);
    HtmlCaseFigures c;
    for (const HtmlCaseFigures& w : cases) {
      SCOPED_TRACE(w.number);
      ASSERT_TRUE(r.next(c));
      EXPECT_EQ(c.number, w.number);
      EXPECT_EQ(c.title, w.title);
      EXPECT_EQ(c.complete, w.complete);
      EXPECT_EQ(c.economics, w.economics);
      EXPECT_EQ(c.economic_life, w.economic_life);
      ASSERT_EQ(c.cells.size(), w.cells.size());
      for (std::size_t k = 0; k < w.cells.size(); ++k) {
        EXPECT_EQ(c.cells[k].shown, w.cells[k].shown) << k;
        EXPECT_EQ(c.cells[k].number, w.cells[k].number) << k;
      }
      expect_same_reals(c.calendar_year, w.calendar_year);
      expect_same_reals(c.atcf, w.atcf);
      expect_same_reals(c.cum_atcf, w.cum_atcf);
    }
    EXPECT_FALSE(r.next(c));
  }
  std::fclose(scratch.file);
}

// A record cut short or not of this form is an error that names the file,
// never a case made up of what was there.
TEST(HtmlStream, ARecordThatDoesNotReadBackIsFatal) {
  std::string whole;
  append_html_figures_record(whole, figures(7, "seven", {1.5f, 2.5f}));
  std::string fewer_cells = whole;
  fewer_cells.replace(fewer_cells.find("cells 13"), 8, "cells 12");
  TempDir dir;
  for (const std::string& bytes : {whole.substr(0, whole.size() - 3), whole.substr(0, whole.find("atcf") + 6),
                                   std::string("case x complete 1\n"), fewer_cells}) {
    SCOPED_TRACE(bytes);
    const TemporaryFile scratch = create_temporary_file("test scratch", dir.path().string());
    std::fwrite(bytes.data(), 1, bytes.size(), scratch.file);
    HtmlFiguresReader r(scratch.file, "the figures");
    HtmlCaseFigures c;
    std::string err;
    try {
      r.next(c);
    } catch (const FatalError& e) {
      err = e.what();
    }
    EXPECT_NE(err.find("the figures"), std::string::npos) << err;
    EXPECT_NE(err.find("does not read back"), std::string::npos) << err;
    std::fclose(scratch.file);
  }
}

}  // namespace
}  // namespace pyrald
