// What the HTML page shows: every text from the deck escaped where it
// appears (and shown as written once unescaped), the yearly table of each
// economic case over exactly its project years with the economic life's
// rows apart, and the key figures equal to the report's printed ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/svg_writer.h"
#include "support/run_binary.h"
#include "support/svg_reader.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::XmlDoc;

struct Page {
  std::string html, report;
};

Page html_run(const testing::TempDir& dir, const std::string& deck) {
  const auto r = testing::run_pyrald(dir.path(), {"--html", "h", deck, "report.txt", "plot.txt"});
  EXPECT_LE(r.status, 1) << r.err;
  return {testing::read_file(dir / "h" / "index.html"), testing::read_file(dir / "report.txt")};
}

XmlDoc page_doc(const std::string& html) {
  const std::string x = html.substr(html.find("<html"));
  EXPECT_EQ(testing::xml_problem(x), "");
  return XmlDoc(x);
}

// The text of an element and all it holds.
std::string all_text(const XmlDoc& d, int i) {
  std::string t = d[i].text;
  for (int c : d[i].children) t += all_text(d, c);
  return t;
}

std::vector<int> case_sections(const XmlDoc& d) {
  return d.find(0, [&](int i) { return d[i].tag == "section" && d.has_class(i, "case"); });
}

TEST(HtmlContent, EveryTextFromTheDeckIsEscapedWhereverItIsShown) {
  testing::TempDir dir;
  const std::string title = "A<B & C>D \"QUOTED\" 'SINGLE' <script>alert(1)</script> <b>BOLD</b> &amp;";
  const std::string econ = "ECON <i>ITALIC</i> & \"MORE\" </section> 'END'";
  const std::string deck = title + "\n0 0 0 1\n1000. 500. 0.\n20. 500. 0.30\n0.70 0. 0.30\n25. 100. 1.05 1.0\n"
                           "160. 8. 0. -1. 0. 0.\n" + econ + "\n"
                           "10 42 8 1 2 1 0 0 0 0 1\n40. 12. 3 5\n0. 0. 0. 0. 0. 0.\n0. 0. 0. 0. 0.\n3. 0. 0.05\n"
                           "1. 0. 1. 0.\n0.1 0.05 0.125 0.046 0.46 0.1 5. 0.06\n0. 0. 0. 1985. 0.\n0. 0. 0.\n"
                           "0.03 0.05 0.02 0.02 0.02 0.02\n1. 1. 1. 0. 0. 0. 0. 0. 0. 0.\n30. 30. 30.\n"
                           "18000. 20000. 22000.\n2.5 3. 3.5\n0.05 0.07 0.09\nEND\n"
                           "<em>PLAIN</em> & <u>NO ECONOMICS</u>\n0 0 0 0\n1000. 500. 0.\n20. 500. 0.30\n"
                           "0.70 0. 0.30\n25. 100. 1.05 1.0\n160. 8. 0. -1. 0. 0.\nEND\n";
  const std::string plain = "<em>PLAIN</em> & <u>NO ECONOMICS</u>";
  testing::write_file(dir / "deck.dat", deck);
  const Page p = html_run(dir, "deck.dat");
  // No raw tag from the deck anywhere, and each text in its escaped form
  // where the page shows it.
  for (const char* raw : {"<script", "<b>", "<i>", "<em>", "<u>", "</section> 'END'", "alert(1)</"})
    EXPECT_EQ(p.html.find(raw), std::string::npos) << raw;
  const std::string t = xml_escaped(title), e = xml_escaped(econ), q = xml_escaped(plain);
  for (const std::string& shown : {"<h2>Case 1: " + t + "</h2>", "<td class=\"title\">" + t + "</td>",
                                   "<p class=\"sub\">Economics: " + e + "</p>", "<h2>Case 2: " + q + "</h2>",
                                   "<td class=\"title\">" + q + "</td>"})
    EXPECT_NE(p.html.find(shown), std::string::npos) << shown;
  // Read back, the texts are what the deck holds: escaped once, not twice.
  const XmlDoc d = page_doc(p.html);
  const std::vector<int> sections = case_sections(d);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(all_text(d, d.with_tag(sections[0], "h2").at(0)), "Case 1: " + title);
  EXPECT_EQ(all_text(d, d.with_tag(sections[1], "h2").at(0)), "Case 2: " + plain);
  const std::vector<int> pre = d.with_tag(0, "pre");
  ASSERT_EQ(pre.size(), 1u);
  EXPECT_EQ(all_text(d, pre[0]), deck);
  // The charts carry the economic title as their page title.
  int titled = 0;
  for (int svg : d.with_tag(sections[0], "svg"))
    for (int c : d.children(svg, "text")) titled += d[c].text == econ;
  EXPECT_GE(titled, 2) << "cash-flow and NPV charts";
}

// The report's printed figure after a label, for the n-th case of the report.
std::string printed(const std::string& report, std::size_t n, std::string_view label) {
  std::size_t from = 0;
  for (std::size_t k = 0; k <= n; ++k) from = report.find("INPUT DECK ECHO", from) + 1;
  const std::size_t to = report.find("INPUT DECK ECHO", from);
  const std::size_t at = report.find(label, from);
  if (at == std::string::npos || at > to) return {};
  std::size_t v = report.find_first_not_of(" .", at + label.size());
  return report.substr(v, report.find(' ', v) - v);
}

struct KeyFigure {
  const char* html;    // the page's name of the figure
  const char* report;  // the report's label
};

constexpr KeyFigure kKeys[] = {
    {"injection pressure", "INJECTION PRESSURE ..."},
    {"air injection rate", "AIR INJECTION RATE ..."},
    {"compressor horsepower", "COMPRESSOR HORSEPOWER"},
    {"oil in place, burn zone", "INITIAL OIL IN PLACE/BURN ZONE ...."},
    {"pattern area", "PATTERN AREA"},
    {"oil recovery", "OIL RECOVERY ...."},
    {"economic life", "PROJECT ECONOMIC LIFE"},
    {"cumulative oil produced", "CUMULATIVE OIL PRODUCED"},
    {"discount rate", "AVERAGE MONETARY DISCOUNT RATE"},
    {"mean discounted cash flow", "MEAN DISCOUNTED CASH FLOW"},
    {"standard deviation of DCF", "STANDARD DEVIATION OF THE MEAN DCF"},
    {"payout", "PAYOUT BASED ON AFTER TAX MEAN DCF"},
    {"rate of return", "MEAN DCF RATE OF RETURN"},
    {"investment efficiency", "MEAN INVESTMENT EFFICIENCY"},
};

int decimals_of(const std::string& s) {
  const std::size_t dot = s.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// Each economic case of the deck with its project years, as its first
// economic record gives them, and the economic life the report prints.
struct Expected {
  int project_years;
  int economic_life;
};

void expect_page_matches_report(const std::string& deck_name, const std::vector<Expected>& cases) {
  SCOPED_TRACE(deck_name);
  testing::TempDir dir;
  const Page p = html_run(dir, (fs::path(PYRALD_SOURCE_DIR) / "examples" / deck_name).string());
  const XmlDoc d = page_doc(p.html);
  const std::vector<int> sections = case_sections(d);
  ASSERT_EQ(sections.size(), cases.size());
  for (std::size_t n = 0; n < sections.size(); ++n) {
    SCOPED_TRACE("case " + std::to_string(n + 1));
    // Key figures: the report's, to the report's or the page's decimals.
    std::map<std::string, std::string> shown;
    for (int table : d.with_class(sections[n], "keys-table"))
      for (int tr : d.children(table, "tr")) {
        const std::vector<int> td = d.children(tr, "td");
        if (td.size() == 3) shown[d[td[0]].text] = d[td[1]].text;
      }
    for (const KeyFigure& k : kKeys) {
      const std::string report = printed(p.report, n, k.report);
      ASSERT_FALSE(report.empty()) << k.report;
      ASSERT_TRUE(shown.count(k.html)) << k.html;
      const std::string& page = shown[k.html];
      if (report == "999.99" && std::string_view(k.html) == "payout") {
        EXPECT_EQ(page, "not paid out");
        continue;
      }
      const double unit = std::pow(10.0, -std::min(decimals_of(report), decimals_of(page.substr(0, page.find(' ')))));
      EXPECT_NEAR(testing::label_value(page), std::strtod(report.c_str(), nullptr), unit / 2 + 1e-9)
          << k.html << ": page " << page << ", report " << report;
    }
    // The yearly table: year 0, then every project year, the years of the
    // economic life with present values, the later ones grey without.
    const std::vector<int> tables = d.with_class(sections[n], "cashflow");
    ASSERT_EQ(tables.size(), 1u);
    std::vector<int> rows;
    for (int tr : d.with_tag(tables[0], "tr"))
      if (!d.children(tr, "td").empty()) rows.push_back(tr);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(cases[n].project_years) + 1);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const std::vector<int> td = d.children(rows[y], "td");
      ASSERT_EQ(td.size(), 11u);
      EXPECT_EQ(d[td[0]].text, std::to_string(y));
      const bool within = static_cast<int>(y) <= cases[n].economic_life;
      EXPECT_EQ(d.has_class(rows[y], "after"), !within) << "year " << y;
      if (y > 0) {
        EXPECT_EQ(d[td[9]].text.empty(), !within) << "present-value factor, year " << y;
      }
    }
    EXPECT_EQ(std::strtod(printed(p.report, n, "PROJECT ECONOMIC LIFE").c_str(), nullptr),
              cases[n].economic_life);
    const bool grey_note = p.html.find("Grey rows lie after the economic life of " +
                                       std::to_string(cases[n].economic_life) + " years") != std::string::npos;
    EXPECT_EQ(grey_note, cases[n].economic_life < cases[n].project_years);
  }
}

TEST(HtmlContent, YearlyTablesAndKeyFiguresAreThoseOfTheReport) {
  // Economic lives of 19 of 25 project years, of 1 of 7, and of all the
  // project years (two cases).
  expect_page_matches_report("economics_acrs_midyear.dat", {{25, 19}});
  expect_page_matches_report("economics_unprofitable.dat", {{7, 1}});
  expect_page_matches_report("plots.dat", {{15, 15}, {20, 20}});
}

}  // namespace
}  // namespace pyrald
