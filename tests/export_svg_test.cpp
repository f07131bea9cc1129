// The SVG plot pages: well-formed XML with escaped texts, the points of the
// character pages in the same order, their frames and scales, and the files
// of the --svg directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "export/chart.h"
#include "export/svg_export.h"
#include "export/svg_plots.h"
#include "export/svg_writer.h"
#include "io/fatal.h"
#include "support/run_binary.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

using testing::xml_problem;

TEST(SvgWriter, EscapesMarkupControlCharactersAndStrayBytes) {
  struct Case {
    std::string in, out;
  };
  // Control characters turn into blanks. A byte outside valid UTF-8 is taken alone as Latin-1: e9
  // becomes c3 a9, and the three bytes of the surrogate become three separate characters.
  const Case cases[] = {
      {"A&B <C> \"D\" 'E'", "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;"},
      {"TAB\tNUL" + std::string(1, '\0') + "DEL\x7f" + "ESC\x1b", "TAB NUL DEL ESC "},
      {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},                       // Latin-1 bytes
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},  // UTF-8 kept
      {"\xc0\x80", "\xc3\x80\xc2\x80"},                         // an overlong form is not UTF-8
      {"\xe2\x82", "\xc3\xa2\xc2\x82"},                         // nor a cut sequence
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},             // nor a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(xml_escaped(c.in), c.out) << c.in;
}

TEST(SvgWriter, NumbersHaveAtMostTwoDecimals) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {{0, "0"},         {-0.0, "0"},       {3, "3"},         {12.5, "12.5"},
                        {1.004, "1"},     {2.5551, "2.56"},   {-7.25, "-7.25"}, {-0.001, "0"},
                        {1e9, "1000000000"}, {NAN, "0"},     {INFINITY, "0"},
                        // a tie of hundredths goes away from zero; below 0.005 it is 0 whatever its sign
                        {0.125, "0.13"},  {-0.125, "-0.13"}, {-0.05, "-0.05"}, {-0.004, "0"}, {0.1, "0.1"},
                        // the short form ends at 1e13, the general one goes on, every digit written (from 1e62 on, once the bytes left in a buffer of 64)
                        {9999999999999.99, "9999999999999.99"}, {-1e15, "-1000000000000000"},
                        {1e70, "10000000000000000725314363815292351261583744096465219555182101554790400"}};
  for (const Case& c : cases) EXPECT_EQ(svg_number(c.v), c.text) << c.v;
}

TEST(SvgWriter, DocumentIsWellFormedWhateverTheTexts) {
  // Markup and stray bytes go in through the document title, an attribute and an element's text,
  // as each place is written by a different call.
  SvgWriter svg(100, 50, "<title> & \"more\"\x01");
  svg.open("g", {{"class", "a'b\"c<d>&e"}});
  svg.text_element("text", {{"x", "1"}}, "x < y && y > z \xff");
  svg.empty("rect", {{"width", "100%"}});
  const std::string doc = svg.finish();  // closes the open group and the root
  EXPECT_EQ(xml_problem(doc), "") << doc;
  EXPECT_NE(doc.find("viewBox=\"0 0 100 50\""), std::string::npos);
  EXPECT_NE(doc.find("<title>&lt;title&gt; &amp; &quot;more&quot; </title>"), std::string::npos) << doc;
}

// The XML check itself must catch what it is there for.
TEST(SvgWriter, XmlCheckRejectsMalformedDocuments) {
  // In order: crossed tags, an unquoted value, an undeclared entity, a bare less-than sign, two
  // roots, a repeated attribute, a byte that is not UTF-8 and an unclosed element.
  for (const char* bad : {"<a><b></a></b>", "<a x=1/>", "<a>&nbsp;</a>", "<a>1 < 2</a>", "<a/><b/>",
                          "<a x=\"1\" x=\"2\"/>", "<a>\xff</a>", "<a>"})
    EXPECT_NE(xml_problem(bad), "") << bad;
  // A declaration, single quotes, a character reference and a final line end are legal, so the
  // check must not be too strict either.
  EXPECT_EQ(xml_problem("<?xml version=\"1.0\"?>\n<a x='1'><b/>t&amp;&#233;</a>\n"), "");
}

// Economic data of a 20-year life: project oil stops in year 8, pattern oil
// is too small for a water/oil ratio in years 1 and 2.
class SvgPlotPages : public ::testing::Test {
 protected:
  SvgPlotPages() {
    // The title is a field of 80 characters padded with blanks. The text has 33 characters, so the
    // copy leaves out its terminating zero.
    std::memset(econ.y.ECTITL, ' ', 80);
    std::memcpy(econ.y.ECTITL, "NORTH LEASE <PHASE 2> & \"A\" SANDS", 33);
    econ.s.NYRS = 20;
    for (int i = 0; i < kYears; ++i) {
      const float t = static_cast<float>(i + 1);
      // Year 20 gives 3 + 0.25 * 20 = 8, the peak that the axis test expects.
      econ.y.PTOIL[i] = i < 2 ? 0.01f : 3.0f + 0.25f * t;
      econ.y.PTWTP[i] = 0.1f * t;
      // Index 7 is year 8. The zero there leaves a gap in the cumulative oil curve.
      econ.y.POILM[i] = i == 7 ? 0.0f : 1500.0f * t;
      econ.y.PWTP[i] = 40.0f * t;
      econ.y.PTAIR[i] = 100.0f - t;
      econ.y.PTWTI[i] = 1.5f;
      econ.y.PAIR[i] = 9000.0f * t;
      econ.y.PWTI[i] = 700.0f;
    }
    // The selection is made from the data as it stands now. A test that changes econ must select
    // again, or it plots the old values.
    sel = select_plot_pages(econ, kYears);
  }

  struct Marker {
    int frame, curve;
    float x, y;
  };
  // The plotted points of a page, frame by frame and curve by curve, as the
  // document gives them.
  static std::vector<Marker> markers(const std::string& doc) {
    std::vector<Marker> out;
    // One pattern finds three kinds of tag in document order: a frame, a series group and a point.
    // It reads a single digit for the frame and series numbers.
    static const std::regex tag(
        R"re(data-frame="(\d)"|<g class="series" data-series="(\d)"|data-x="([^"]*)" data-y="([^"]*)")re");
    int frame = 0, curve = 0;
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), tag); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // A frame or series tag sets the number that the points after it inherit, until the next
      // such tag.
      if (m[1].matched) frame = std::stoi(m[1]);
      else if (m[2].matched) curve = std::stoi(m[2]);
      else out.push_back({frame, curve, std::stof(m[3]), std::stof(m[4])});
    }
    return out;
  }

  EconData econ;
  PlotSelection sel;
};

TEST_F(SvgPlotPages, EveryPageIsWellFormedWithItsTitleEscaped) {
  for (int p = 0; p < kPlotPages; ++p) {
    const std::string doc = plot_page_svg(sel, p, 7);
    EXPECT_EQ(xml_problem(doc), "") << "page " << p;
    EXPECT_NE(doc.find("NORTH LEASE &lt;PHASE 2&gt; &amp; &quot;A&quot; SANDS"), std::string::npos);
    EXPECT_NE(doc.find("Case 7: "), std::string::npos);
    // The page is bound in the loop header, and j runs over the titles of its four frames.
    for (const PlotPageSeries& page = sel.pages[static_cast<std::size_t>(p)]; int j : {0, 1, 2, 3}) {
      // The title has a fixed width and is built by length, not up to a terminator. Its trailing
      // blanks are cut before the search, because the page need not repeat them.
      const std::string ytitle(page.YTITLE[j], kTitleWidth);
      EXPECT_NE(doc.find(ytitle.substr(0, ytitle.find_last_not_of(' ') + 1)), std::string::npos);
    }
  }
}

TEST_F(SvgPlotPages, PlottedPointsAreThoseOfTheCharacterPages) {
  for (int p = 0; p < kPlotPages; ++p) {
    const PlotPageSeries& page = sel.pages[static_cast<std::size_t>(p)];
    std::vector<Marker> want;
    // The expected points are listed in the order of the page, frame by frame and then year by
    // year. A year with a negative y has no point and is left out.
    for (int k = 1; k <= 4; ++k)  // frame k shows curve k
      for (int i = 1; i <= 20; ++i)
        if (page.y(k, i) >= 0.0f) want.push_back({k, 1, page.x(i), page.y(k, i)});
    const std::vector<Marker> got = markers(plot_page_svg(sel, p, 1));
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(got.size(), want.size()) << "page " << p;
    for (std::size_t n = 0; n < got.size(); ++n) {
      EXPECT_EQ(got[n].frame, want[n].frame);
      EXPECT_EQ(got[n].curve, want[n].curve);
      // Exact equality is meant: the text of data-x and data-y must read back to the same float.
      EXPECT_EQ(got[n].x, want[n].x);
      EXPECT_EQ(got[n].y, want[n].y) << "page " << p << " point " << n;
    }
  }
  // Page 2: 19 years of cumulative oil (none in year 8), 18 pattern ratios.
  const std::vector<Marker> cum = markers(plot_page_svg(sel, 1, 1));
  EXPECT_EQ(std::count_if(cum.begin(), cum.end(), [](const Marker& m) { return m.frame == 1; }), 19);
  EXPECT_EQ(std::count_if(cum.begin(), cum.end(), [](const Marker& m) { return m.frame == 3; }), 18);
}

TEST_F(SvgPlotPages, AYearWithoutAPointBreaksTheLine) {
  const std::string doc = plot_page_svg(sel, 1, 1);
  const std::size_t frame1 = doc.find("data-frame=\"1\""), frame2 = doc.find("data-frame=\"2\"");
  // Each part starts at its frame tag. The length 400000 is just an upper limit, and the second
  // part is cut at frame 3 below.
  const std::string f1 = doc.substr(frame1, frame2 - frame1), f2 = doc.substr(frame2, 400000);
  const auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(f1, "<polyline"), 2u);  // years 1-7 and 9-20
  // The curve of frame 2 has no gap, so it stays a single line.
  EXPECT_EQ(count(f2.substr(0, f2.find("data-frame=\"3\"")), "<polyline"), 1u);
}

// The labels of one axis of the first chart of a page.
std::vector<std::string> axis_labels(const std::string& doc, std::string_view axis, std::size_t from = 0) {
  const std::size_t at = doc.find("class=\"" + std::string(axis) + "\"", from);
  std::vector<std::string> labels;
  if (at == std::string::npos) return labels;
  static const std::regex text(R"(<text [^>]*>([^<]*)</text>)");
  // The labels end at the first closing group tag, so this works only while the axis group holds
  // no nested group before its labels.
  const std::string part = doc.substr(at, doc.find("</g>", at) - at);
  for (auto it = std::sregex_iterator(part.begin(), part.end(), text); it != std::sregex_iterator(); ++it)
    labels.push_back((*it)[1].str());
  return labels;
}

TEST_F(SvgPlotPages, AxesFitTheDataInRoundSteps) {
  const std::string doc = plot_page_svg(sel, 0, 1);
  // A 20-year life: the years 0 to 20 in steps of 2, not the character
  // page's 0 to 27.
  EXPECT_EQ(::testing::PrintToString(axis_labels(doc, "x-axis")),
            ::testing::PrintToString(std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}));
  // Pattern oil peaks at 8 MBBL: whole units, one beyond the peak so that
  // its marker stays off the frame's top edge.
  EXPECT_EQ(::testing::PrintToString(axis_labels(doc, "y-axis")),
            ::testing::PrintToString(std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // Project water peaks at 800 BBL a year, 0.8 MBBL (a float a little
  // above, not a step of its own), and a step of room above.
  const std::size_t frame4 = doc.find("data-frame=\"4\"");
  const std::vector<std::string> water = axis_labels(doc, "y-axis", frame4);
  ASSERT_FALSE(water.empty());
  EXPECT_EQ(water.back(), "0.9");
  EXPECT_LE(water.size(), 10u);
}

TEST_F(SvgPlotPages, LargeLabelsHaveGroupedThousandsAndTooltipsAUnit) {
  econ.y.PTAIR[0] = 5e8f;
  const std::string doc = plot_page_svg(select_plot_pages(econ, kYears), 2, 1);
  const std::vector<std::string> y = axis_labels(doc, "y-axis");
  ASSERT_FALSE(y.empty());
  EXPECT_EQ(y.back(), "600,000,000");  // a step above the peak
  EXPECT_LE(y.size(), 10u);
  EXPECT_NE(doc.find("<title>Pattern air injected, year 1: 500,000,000 MMSCF/yr</title>"), std::string::npos);
  EXPECT_NE(doc.find("<title>Project water injected, year 20: 0.7000 MBBL/yr</title>"), std::string::npos);
}

TEST_F(SvgPlotPages, PatternAndProjectCurvesDifferInDashAndMarker) {
  const std::vector<Chart> charts = plot_page_charts(sel, 0);
  ASSERT_EQ(charts.size(), 4u);
  // Charts 0 and 1 show pattern oil and water, and chart 2 shows project oil. Colour tells the
  // fluid, while dash and hollow marker tell pattern from project.
  const SeriesStyle& pattern_oil = charts[0].series[0].style;
  const SeriesStyle& project_oil = charts[2].series[0].style;
  EXPECT_EQ(pattern_oil.colour, project_oil.colour);  // both oil
  EXPECT_NE(pattern_oil.dash, project_oil.dash);
  EXPECT_NE(pattern_oil.hollow, project_oil.hollow);
  EXPECT_NE(charts[0].series[0].style.marker, charts[1].series[0].style.marker);  // oil and water
}

TEST_F(SvgPlotPages, DegenerateDataStillGivesAWellFormedPage) {
  // Years 4 and 5 carry values that are not finite, on top of the odd life lengths tried below.
  econ.y.PTOIL[3] = NAN;
  econ.y.PTWTP[4] = INFINITY;
  // No years, a negative count, the normal life and two longer ones, the last far out of range.
  for (int32_t nyrs : {0, -3, 20, 50, 999}) {
    econ.s.NYRS = nyrs;
    const PlotSelection s = select_plot_pages(econ, kYears);
    for (int p = 0; p < kPlotPages; ++p) {
      const std::string doc = plot_page_svg(s, p, 1);
      EXPECT_EQ(xml_problem(doc), "") << nyrs << " page " << p;
      // The search covers the whole document, labels and tooltips included, so a bad value may not
      // leak into any text.
      EXPECT_EQ(doc.find("nan"), std::string::npos);
      EXPECT_EQ(doc.find("inf"), std::string::npos);
    }
    // Without years the page still has its frames but no points.
    if (nyrs <= 0) {
      EXPECT_EQ(markers(plot_page_svg(s, 0, 1)).size(), 0u);
    }
  }
}

class SvgDirectory : public ::testing::Test {
 protected:
  testing::TempDir tmp;
  OutputFiles files;
};

TEST_F(SvgDirectory, WritesThePlotPagesCashFlowsAndNpvOfAnEconomicCase) {
  const std::string dir = (tmp / "a" / "b").string();
  check_svg_directory(files, dir);
  prepare_svg_directory(files, dir);
  auto st = std::make_unique<RunState>();
  st->cc.IECON = 1;
  st->econ.s.NYRS = 3;
  st->econ.s.NPRJYR = 3;
  CaseIdentity id;
  id.number = 4;
  id.economics = true;
  write_case_svgs(files, dir, id, *st);
  files.finish();  // the files get their names
  for (const char* page : {"production", "cumulative", "injection", "cashflow", "npv"}) {
    const std::string doc = testing::read_file(tmp / "a" / "b" / (std::string("case4-") + page + ".svg"));
    EXPECT_EQ(xml_problem(doc), "") << page;
  }
  // No schedule, no performance chart.
  EXPECT_FALSE(std::filesystem::exists(tmp / "a" / "b" / "case4-performance.svg"));
  // A case's files are never overwritten, by this run or the next.
  EXPECT_THROW(write_case_svgs(files, dir, id, *st), FatalError);
  OutputFiles next_run;
  EXPECT_THROW(write_case_svgs(next_run, dir, id, *st), FatalError);
}

TEST_F(SvgDirectory, RefusesPlotFilesAlreadyThere) {
  // These names resemble plot files but are none: no case number, an unknown page, and a further
  // ending after .svg. They must not block the run.
  testing::write_file(tmp / "notes.svg", "<svg/>");
  testing::write_file(tmp / "case12-spider.svg", "<svg/>");
  testing::write_file(tmp / "case1-production.svg.bak", "");
  EXPECT_NO_THROW(check_svg_directory(files, tmp.path().string()));
  // A known page name is refused for any case number, here 12, because the check comes before the
  // cases are known.
  testing::write_file(tmp / "case12-cumulative.svg", "<svg/>");
  try {
    check_svg_directory(files, tmp.path().string());
    // This records the failure without leaving the test, so the plain-file check below still runs.
    ADD_FAILURE() << "not refused";
  } catch (const FatalError& e) {
    const std::string report = e.what();
    EXPECT_NE(report.find("file exists and is not overwritten (SVG plot file)"), std::string::npos) << report;
    EXPECT_NE(report.find((tmp / "case12-cumulative.svg").string()), std::string::npos) << report;
  }
  testing::write_file(tmp / "plain-file", "");
  EXPECT_THROW(check_svg_directory(files, (tmp / "plain-file").string()), FatalError);
}

}  // namespace
}  // namespace pyrald
