// The page as a study report: results before the cases and the deck after
// them, the comparison's differences equal to the differences of the summary
// rows it names, the cash flows side by side with the cases' own yearly
// tables, calendar years as years, and a base case that is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/run_binary.h"
#include "support/svg_reader.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::XmlDoc;

// The element's own text comes first, then that of its children in their order, down to the
// leaves, so a figure wrapped in an inner element is still read as part of its cell.
std::string all_text(const XmlDoc& d, int i) {
  std::string t = d[i].text;
  for (int c : d[i].children) t += all_text(d, c);
  return t;
}

// A table's rows by case number, each cell by its column's data-column name.
using Rows = std::map<long, std::map<std::string, std::string>>;

// Cells are paired with headings by position, so each body cell needs its heading at the same
// index. The table must have a thead and a tbody, or at(0) throws. The result is sorted by case
// number, not in page order, and of two rows with one number the later stays.
Rows table_rows(const XmlDoc& d, int table) {
  std::vector<std::string> names;
  for (int th : d.with_tag(d.with_tag(table, "thead").at(0), "th")) names.push_back(d[th].attr("data-column"));
  Rows rows;
  for (int tr : d.with_tag(d.with_tag(table, "tbody").at(0), "tr")) {
    const std::vector<int> td = d.children(tr, "td");
    std::map<std::string, std::string> row;
    // The shorter list ends the pairing: a row with too few cells lacks the last names, and a
    // later at(column) throws instead of reading a neighbour's cell.
    for (std::size_t k = 0; k < td.size() && k < names.size(); ++k) row[names[k]] = all_text(d, td[k]);
    // Without a "case" column, row["case"] is a new empty string and stol throws, so such a table
    // fails the test at once.
    rows[std::stol(row["case"])] = row;
  }
  return rows;
}

// Counts the characters after the first point: "12.345" gives 6 - 2 - 1 = 3, and "1,250" gives 0.
// A unit behind the figure would be counted too. The tests derive their tolerances from this
// count.
int decimals_of(const std::string& s) {
  const std::size_t dot = s.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// For CSV fields, which carry no thousands separators: strtod stops at a comma, so "1,250" would
// read as 1. An empty field or a word gives 0 without an error. Page figures go through
// label_value instead.
double csv_number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The whole cell must be a figure. Commas may stand anywhere after the first digit; an empty cell,
// ".5", "5." and "1e5" do not match and count as words.
bool is_number(const std::string& s) { return std::regex_match(s, std::regex("[-+]?[0-9][0-9,]*(\\.[0-9]+)?")); }

struct StudyPage {
  testing::RunResult run;
  std::string html;
};

// Five economic cases and one without: two example decks' cases and more.
StudyPage study_run(const testing::TempDir& dir, std::vector<std::string> options) {
  const fs::path e = fs::path(PYRALD_SOURCE_DIR) / "examples";
  std::string deck;
  // Joined, the files are one deck whose cases are numbered through in this order. The tests hold
  // those numbers as literals (six cases, economics in 1 to 5), so adding or moving a name here
  // means changing them.
  for (const char* name : {"plots.dat", "economics_acrs_midyear.dat", "economics_unprofitable.dat",
                           "economics_two_cases.dat"})
    deck += testing::read_file(e / name);
  testing::write_file(dir / "study.dat", deck);
  options.insert(options.begin(), {"--html", "h"});
  options.insert(options.end(), {"study.dat", "r.txt", "p.txt"});
  // The run must end before its page is read on the next line. The status is left to the tests, as
  // one of them wants 1 and not 0.
  StudyPage p{testing::run_pyrald(dir.path(), options), {}};
  p.html = testing::read_file(dir / "h" / "index.html");
  return p;
}

XmlDoc page_doc(const std::string& html) {
  // Parsing starts at the root element, leaving out what precedes it, such as a doctype. Without
  // "<html", find gives npos and substr throws.
  const std::string x = html.substr(html.find("<html"));
  EXPECT_EQ(testing::xml_problem(x), "");
  return XmlDoc(x);
}

TEST(HtmlStudy, TheComparisonsDifferencesAreThoseOfTheSummaryRows) {
  // 0 stands for a run without the option, where the base must fall on case 1; 2 and 4 are passed
  // on the command line.
  for (long base : {0L, 2L, 4L}) {
    SCOPED_TRACE("--base " + std::to_string(base));
    testing::TempDir dir;
    const StudyPage p = study_run(dir, base ? std::vector<std::string>{"--base", std::to_string(base)}
                                            : std::vector<std::string>{});
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    const XmlDoc d = page_doc(p.html);
    const Rows summary = table_rows(d, d.with_class(0, "summary").at(0));
    const Rows diffs = table_rows(d, d.with_class(0, "differences").at(0));
    const long b = base ? base : 1;  // the first case has economics
    ASSERT_EQ(summary.size(), 6u);
    EXPECT_EQ(d.with_class(0, "base").size(), 1u);
    EXPECT_NE(p.html.find("<h2>Comparison with the base case, case " + std::to_string(b) + ": "), std::string::npos);
    // Every economic case but the base, and no case without economics (case 6).
    std::vector<long> compared;
    // The map gives its keys in ascending order, so this compares which cases are there, not the
    // order of the rows on the page.
    for (const auto& [n, row] : diffs) compared.push_back(n);
    std::vector<long> expected;
    for (long n = 1; n <= 5; ++n)
      if (n != b) expected.push_back(n);
    EXPECT_EQ(compared, expected);
    // These counts keep the loops from passing on an empty or nearly empty table; both kinds of
    // cell must have been met by the end.
    int checked = 0, blank = 0;
    for (const auto& [n, row] : diffs) {
      for (const auto& [column, shown] : row) {
        if (column == "case" || column == "title") continue;
        // Looking up by name ties each difference to its summary column; a column or case that the
        // summary lacks makes at() throw.
        const std::string& a = summary.at(n).at(column);
        const std::string& z = summary.at(b).at(column);
        SCOPED_TRACE("case " + std::to_string(n) + ", " + column + ": " + a + " less " + z + " shown as " + shown);
        // One outcome in words, the case's or the base's, is enough to leave no difference, and
        // the cell must then be empty rather than 0.
        if (!is_number(a) || !is_number(z)) {
          EXPECT_EQ(shown, "");
          ++blank;
          continue;
        }
        ASSERT_TRUE(is_number(shown));
        EXPECT_EQ(decimals_of(shown), decimals_of(a));
        // The tolerance is a tenth of the last printed decimal, so the difference must be that of
        // the rounded figures as shown. With 12.346 less 10.120 the cell must read +2.226; a 2.225
        // got from unrounded values is 0.001 off, where 0.0001 is allowed.
        EXPECT_NEAR(testing::label_value(shown), testing::label_value(a) - testing::label_value(z),
                    std::pow(10.0, -decimals_of(a)) / 10);
        // A plus sign stands before a gain and nowhere else: neither a zero nor a loss may begin
        // with it.
        EXPECT_EQ(shown[0] == '+', testing::label_value(shown) > 0);
        ++checked;
      }
    }
    EXPECT_GT(checked, 25);
    EXPECT_GT(blank, 0) << "the unprofitable case's outcomes are words, not figures";
  }
}

// Each column of the summary is the summary.csv column it names: the same
// figure to the page's decimals, and words where the CSV has a code instead.
TEST(HtmlStudy, TheSummaryColumnsAreThoseOfSummaryCsv) {
  testing::TempDir dir;
  // Mid-year timing is part of the column names, as the last check of this test shows, so page and
  // CSV must both follow the option for the lookups by name to succeed.
  const StudyPage p = study_run(dir, {"--csv", "c", "--timing", "mid"});
  ASSERT_EQ(p.run.status, 0) << p.run.err;
  const testing::CsvTable csv = testing::parse_csv_table(testing::read_file(dir / "c" / "summary.csv"));
  const XmlDoc d = page_doc(p.html);
  const Rows summary = table_rows(d, d.with_class(0, "summary").at(0));
  ASSERT_EQ(summary.size(), csv.rows.size());
  int figures = 0, words = 0;
  for (const auto& row : csv.rows) {
    const auto& shown = summary.at(std::stol(row.at("case")));
    // Cells that are not figures are checked for economic cases alone; in a case without economics
    // they are passed over, while its figures are still compared.
    const bool economics = row.at("economic_results") == "true";
    for (const auto& [column, cell] : shown) {
      if (column == "case" || column == "title" || column == "input_complete") continue;
      SCOPED_TRACE("case " + row.at("case") + ", " + column + ": page " + cell);
      ASSERT_EQ(row.count(column), 1u) << "no such column in summary.csv";
      const std::string& value = row.at(column);
      if (is_number(cell)) {
        // Half a unit of the last decimal shown is what rounding may take away: a CSV value of
        // 3.14159 shown as 3.14 is 0.00159 off, within 0.005. The 1e-9 leaves room for ties that
        // binary numbers do not hold exactly.
        EXPECT_NEAR(testing::label_value(cell), csv_number(value), std::pow(10.0, -decimals_of(cell)) / 2 + 1e-9);
        ++figures;
      } else if (economics) {
        EXPECT_EQ(value, "") << "a code in the CSV where the page has words";
        ++words;
      }
    }
  }
  EXPECT_GT(figures, 50);
  EXPECT_GT(words, 3);
  EXPECT_NE(p.html.find("data-column=\"npv10_nominal_mid_mmusd\""), std::string::npos);
}

// The cash flows beside the base's are those of the two cases' own yearly tables.
TEST(HtmlStudy, CashFlowsSideBySideAreTheCasesOwn) {
  testing::TempDir dir;
  const StudyPage p = study_run(dir, {"--base", "3"});
  ASSERT_EQ(p.run.status, 0) << p.run.err;
  const XmlDoc d = page_doc(p.html);
  // The after-tax cash flow (column 7) and its running sum (8), by year.
  auto own = [&](long n) {
    // One pair per year, the flow and then the running sum, both as printed, so that the index is
    // the year number counted from 0.
    std::vector<std::pair<std::string, std::string>> years;
    const int section = d.find(0, [&](int i) { return d[i].attr("id") == "case-" + std::to_string(n); }).at(0);
    for (int tr : d.with_tag(d.with_class(section, "cashflow").at(0), "tr")) {
      const std::vector<int> td = d.children(tr, "td");
      // Heading rows have th cells and no td, and are skipped here. A row with any td must have at
      // least nine, as the two indexes are not checked.
      if (!td.empty()) years.emplace_back(d[td[7]].text, d[td[8]].text);
    }
    return years;
  };
  const auto base = own(3);
  // The comparison tables carry no case number that this test reads: k pairs them by position with
  // the cases in ascending order, the base left out.
  const std::vector<int> beside = d.with_class(0, "beside");
  ASSERT_EQ(beside.size(), 4u);
  std::size_t k = 0;
  for (long n : {1L, 2L, 4L, 5L}) {
    SCOPED_TRACE("case " + std::to_string(n));
    const auto mine = own(n);
    const std::vector<int> rows = d.with_tag(d.with_tag(beside[k++], "tbody").at(0), "tr");
    // The table runs to the end of the longer life. If the base has 10 years and the case 15,
    // there are 15 rows, and the base's cells are blank from year 10 on.
    ASSERT_EQ(rows.size(), std::max(base.size(), mine.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const std::vector<int> td = d.children(rows[y], "td");
      ASSERT_EQ(td.size(), 8u);
      EXPECT_EQ(d[td[0]].text, std::to_string(y));
      // Past the end of a case's life its cells must be empty, not zero. Columns 2 and 3 are the
      // flows of base and case, 4 their difference, 5 and 6 the running sums.
      EXPECT_EQ(d[td[2]].text, y < base.size() ? base[y].first : "") << "year " << y;
      EXPECT_EQ(d[td[3]].text, y < mine.size() ? mine[y].first : "") << "year " << y;
      EXPECT_EQ(d[td[5]].text, y < base.size() ? base[y].second : "") << "year " << y;
      EXPECT_EQ(d[td[6]].text, y < mine.size() ? mine[y].second : "") << "year " << y;
      if (y < base.size() && y < mine.size()) {
        // The difference is case less base, taken from the printed flows; 1e-4 covers the error of
        // the subtraction.
        EXPECT_NEAR(testing::label_value(d[td[4]].text),
                    testing::label_value(mine[y].first) - testing::label_value(base[y].first), 1e-4);
      } else {
        EXPECT_EQ(d[td[4]].text, "");
      }
    }
  }
}

TEST(HtmlStudy, ResultsFirstTheDeckLastAndYearsAsYears) {
  testing::TempDir dir;
  const StudyPage p = study_run(dir, {});
  const std::string& h = p.html;
  const std::size_t results = h.find("id=\"results\""), comparison = h.find("id=\"comparison\""),
                    first_case = h.find("<section class=\"case\""), last_case = h.rfind("<section class=\"case\""),
                    deck = h.find("<details class=\"deck\">"), deck_text = h.find("<pre class=\"deck\">");
  // npos is the largest size_t, so a missing deck would satisfy last_case < deck below. This has
  // to be known first.
  ASSERT_NE(deck, std::string::npos);
  EXPECT_LT(results, comparison);
  EXPECT_LT(comparison, first_case);
  EXPECT_LT(last_case, deck);
  EXPECT_LT(deck, deck_text);
  // Every calendar year cell: four digits, no separator.
  const XmlDoc d = page_doc(h);
  int years = 0;
  // Tables without a thead are left out, since their columns have no names to search for.
  for (int table : d.find(0, [&](int i) { return d[i].tag == "table" && !d.with_tag(i, "thead").empty(); })) {
    const std::vector<int> th = d.with_tag(d.with_tag(table, "thead").at(0), "th");
    for (std::size_t c = 0; c < th.size(); ++c) {
      if (d[th[c]].text != "calendar year") continue;
      for (int tr : d.with_tag(d.with_tag(table, "tbody").at(0), "tr")) {
        // The heading's index is used as the cell's index, so a body row must have a td for each
        // column up to this one, or at(c) throws. A blank cell is allowed; "1987" passes and
        // "1,987" does not.
        const std::string cell = d[d.children(tr, "td").at(c)].text;
        if (cell.empty()) continue;
        EXPECT_TRUE(std::regex_match(cell, std::regex("(19|20)[0-9][0-9]"))) << cell;
        ++years;
      }
    }
  }
  EXPECT_GT(years, 100);
  // This looks at the raw text of the cells and cannot tell years from amounts: a whole figure
  // from 1,900 to 2,099 alone in a td would match as well, though "1,950.0" would not. Keep that
  // in mind when the decks change.
  EXPECT_FALSE(std::regex_search(h, std::regex("<td[^>]*>(1,9|2,0)[0-9][0-9]</td>")));
}

// A base that is no economic case: the run and the page are whole but for the
// comparison, which says why; a warning makes the status 1.
TEST(HtmlStudy, ABaseThatIsNoEconomicCaseWarns) {
  // Case 6 is in the deck but has no economics, case 9 is beyond its end; both must give the same
  // message but for the number.
  for (const char* base : {"6", "9"}) {
    SCOPED_TRACE(base);
    testing::TempDir dir;
    const StudyPage p = study_run(dir, {"--base", base});
    EXPECT_EQ(p.run.status, 1);
    // Built once because the warning on the console and the note on the page must have the same
    // words.
    const std::string why = std::string("--base ") + base + ": case " + base +
                            " is no economic case of the deck (6 cases; economic: 1, 2, 3, 4, 5): the HTML page has "
                            "no comparison";
    EXPECT_NE(p.run.err.find("pyrald: warning: " + why + "\n"), std::string::npos) << p.run.err;
    EXPECT_LT(p.run.err.find("pyrald: warning"), p.run.err.find("NORMAL STOP"));
    EXPECT_NE(p.html.find("<p class=\"sub\">" + why + "</p>"), std::string::npos);
    // Neither the table of differences nor a marked base row may remain, as there is no base to
    // compare with.
    EXPECT_EQ(p.html.find("class=\"differences\""), std::string::npos);
    EXPECT_EQ(p.html.find("class=\"base\""), std::string::npos);
  }
}

// Unlike table_rows, this keeps the page's order and repeated rows and addresses cells by
// position. It serves tables whose rows are not told apart by a case number; a new column moves
// the indexes used below.
std::vector<std::vector<std::string>> body_rows(const XmlDoc& d, int table) {
  std::vector<std::vector<std::string>> rows;
  for (int tr : d.with_tag(d.with_tag(table, "tbody").at(0), "tr")) {
    std::vector<std::string> cells;
    for (int td : d.children(tr, "td")) cells.push_back(all_text(d, td));
    rows.push_back(cells);
  }
  return rows;
}

// A sweep's page: per case a table per varied input, base row first, with
// the figures of sweep.csv; its charts inline.
TEST(HtmlStudy, TheSweepPageHoldsTheRowsOfSweepCsv) {
  testing::TempDir dir;
  const fs::path deck = fs::path(PYRALD_SOURCE_DIR) / "examples" / "plots.dat";
  const auto r = testing::run_pyrald(dir.path(), {"--sweep", "s", "--html", "h", "--vary", "PERM=250:750:3", "--vary",
                                                  "OILPM(1)=-20%:+20%:2", deck.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::CsvTable csv = testing::parse_csv_table(testing::read_file(dir / "s" / "sweep.csv"));
  const XmlDoc d = page_doc(testing::read_file(dir / "h" / "index.html"));
  EXPECT_EQ(body_rows(d, d.with_class(0, "summary").at(0)).size(), 2u);
  std::size_t at = 0;  // sweep.csv: per case its base row, then each input's runs
  for (long n : {1L, 2L}) {
    SCOPED_TRACE("case " + std::to_string(n));
    const int section = d.find(0, [&](int i) { return d[i].attr("id") == "case-" + std::to_string(n); }).at(0);
    EXPECT_TRUE(d.has_class(section, "study"));
    // The CSV has the base row once per case while each table of the page repeats it, so the index
    // moves on here, outside the loop over the tables.
    const auto& base = csv.rows.at(at++);
    ASSERT_EQ(base.at("run"), "base");
    const std::vector<int> tables = d.with_class(section, "sweep");
    ASSERT_EQ(tables.size(), 2u);
    for (int table : tables) {
      const auto rows = body_rows(d, table);
      ASSERT_EQ(rows.at(0).at(0), "base");
      EXPECT_NEAR(testing::label_value(rows[0].at(4)), csv_number(base.at("npv10_nominal_end_mmusd")), 5e-4);
      for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto& run = csv.rows.at(at++);
        ASSERT_EQ(run.at("run"), "varied");
        // The input value may differ by a share of itself, 0.025 for a value of 500, since inputs
        // vary widely in size. The results below have a fixed 5e-4, half a unit of the third
        // decimal.
        EXPECT_NEAR(testing::label_value(rows[k].at(1)), csv_number(run.at("value")), 5e-5 * std::fabs(csv_number(run.at("value"))));
        EXPECT_NEAR(testing::label_value(rows[k].at(4)), csv_number(run.at("npv10_nominal_end_mmusd")), 5e-4);
        EXPECT_NEAR(testing::label_value(rows[k].at(9)), csv_number(run.at("mean_dcf_mmusd")), 5e-4);
      }
    }
    EXPECT_EQ(d.find(section, [&](int i) { return d[i].tag == "svg"; }).size(), 2u) << "spider and tornado";
  }
  // With every CSV row used up, no run is absent from the page.
  EXPECT_EQ(at, csv.rows.size());
  // The page is one of the study's outputs: refused when there, before anything runs.
  const auto again = testing::run_pyrald(dir.path(), {"--sweep", "s2", "--html", "h", "--vary", "PERM=250:750:3",
                                                      deck.string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("index.html"), std::string::npos) << again.err;
  EXPECT_FALSE(fs::exists(dir / "s2"));
}

// A Monte Carlo run's page: per case the figures of summary.csv, its charts inline.
TEST(HtmlStudy, TheMonteCarloPageHoldsTheFiguresOfSummaryCsv) {
  testing::TempDir dir;
  const fs::path deck = fs::path(PYRALD_SOURCE_DIR) / "examples" / "plots.dat";
  const auto r = testing::run_pyrald(dir.path(), {"--monte-carlo", "m", "--html", "h", "--samples", "40", deck.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::CsvTable csv = testing::parse_csv_table(testing::read_file(dir / "m" / "summary.csv"));
  const XmlDoc d = page_doc(testing::read_file(dir / "h" / "index.html"));
  const auto summary = body_rows(d, d.with_class(0, "summary").at(0));
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary[1].at(2), "40");
  int compared = 0;
  for (long n : {1L, 2L}) {
    SCOPED_TRACE("case " + std::to_string(n));
    const int section = d.find(0, [&](int i) { return d[i].attr("id") == "case-" + std::to_string(n); }).at(0);
    std::map<std::string, std::vector<std::string>> shown;
    // Keyed by the outcome's name in the first cell, so the page may list the outcomes in another
    // order than the CSV.
    for (const auto& row : body_rows(d, d.with_class(section, "outcomes").at(0))) shown[row.at(0)] = row;
    for (const auto& row : csv.rows) {
      // Rows of the other case and rows with a code are passed over. Each row left must have its
      // outcome on the page, or shown.at throws.
      if (std::stol(row.at("case")) != n || !row.at("code").empty()) continue;
      const auto& mine = shown.at(row.at("outcome"));
      SCOPED_TRACE(row.at("outcome"));
      EXPECT_EQ(mine.at(1), row.at("samples"));
      // The decimals of the mean set the tolerance for the percentiles too, so all the figures of
      // an outcome must be printed with at least as many.
      const int decimals = decimals_of(mine.at(2));
      for (auto [column, cell] : {std::pair{"mean", 2}, {"p90", 4}, {"p50", 5}, {"p10", 6}})
        EXPECT_NEAR(testing::label_value(mine.at(cell)), csv_number(row.at(column)),
                    std::pow(10.0, -decimals) / 2 + 1e-9)
            << column;
      ++compared;
    }
    EXPECT_EQ(d.find(section, [&](int i) { return d[i].tag == "svg"; }).size(), 2u) << "S-curve and histogram";
  }
  // An exact count, 20 outcomes over both cases: one that turns into a code, or a new one in
  // summary.csv, changes it.
  EXPECT_EQ(compared, 20);
}

}  // namespace
}  // namespace pyrald
