// The CSV writer and the four tables, from hand-filled records.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "export/cashflow_table.h"
#include "export/csv_writer.h"
#include "export/project_table.h"
#include "export/summary_table.h"
#include "io/fatal.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::CsvTable;
using testing::parse_csv;
using testing::parse_csv_table;
using testing::read_file;
using testing::TempDir;

TEST(CsvWriter, RealsAreTheShortestTextThatReadsBack) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    const char* text;
  };
  // These are the edges of the float range: -0 keeps its sign, 1e-45 is the smallest denormal and
  // 3.4028235e+38 the largest finite value. A NaN loses its sign, so both print as NaN.
  const Case cases[] = {
      {0.0f, "0"},       {-0.0f, "-0"},           {1.0f, "1"},
      {0.1f, "0.1"},     {-2.5f, "-2.5"},         {16777216.0f, "16777216"},
      {1e-45f, "1e-45"}, {3.4028235e38f, "3.4028235e+38"}, {0.33089906f, "0.33089906"},
      {inf, "inf"},      {-inf, "-inf"},          {std::nanf(""), "NaN"},
      {-std::nanf(""), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_real(c.v), c.text) << c.text;

  // Any finite pattern reads back to the same bits, and no shorter text would.
  std::mt19937 rng(12);
  // The generator has a fixed seed, so each run tries the same bit patterns, denormals and
  // negative values among them. Infinities and NaNs are skipped: the table above covers them, and
  // a NaN has many patterns but one text.
  for (int k = 0; k < 200000; ++k) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(v)) continue;
    const std::string s = csv_real(v);
    // Bits are compared because == would accept 0 for -0.
    ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(s.c_str(), nullptr)), std::bit_cast<uint32_t>(v)) << s;
  }
}

TEST(CsvWriter, QuotesFieldsThatNeedIt) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A comma, a quote, a line break or a blank at either end brings on the quotes, and a quote
  // inside is doubled: SAY "HI" becomes "SAY ""HI""". An empty field stays empty, without quotes.
  const Case cases[] = {
      {"PLAIN TITLE", "PLAIN TITLE"},
      {"A, B", "\"A, B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"  LEADING BLANKS", "\"  LEADING BLANKS\""},
      {"TRAILING ", "\"TRAILING \""},
      {"LINE\nBREAK", "\"LINE\nBREAK\""},
      {"CR\rHERE", "\"CR\rHERE\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_quoted(c.in), c.out) << c.in;
}

// A title such as =1+2 must not become a formula in a spreadsheet.
TEST(CsvWriter, TextCellsNeverStartAFormulaAndHoldNoControlCharacters) {
  struct Case {
    std::string in, out;
  };
  // The original first character decides the guard, and control characters turn into blanks: a
  // leading tab gives an apostrophe and a blank, while a title that starts with a blank gets
  // quotes but no apostrophe. The apostrophe goes inside the quotes, as with =A,B. The literal is
  // split after \x7f because D and E are hex digits and would join the escape.
  const Case cases[] = {
      {"=1+2", "'=1+2"},
      {"+A", "'+A"},
      {"-5 DEGREES", "'-5 DEGREES"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "' TAB"},
      {"\rCR", "' CR"},
      {"=A,B", "\"'=A,B\""},
      {"A=B", "A=B"},
      {"BELL\aAND\x1f\x7f" "DEL", "BELL AND  DEL"},
      {"LINE\nBREAK", "LINE BREAK"},
      {" -LEADING BLANK", "\" -LEADING BLANK\""},
      {"", ""},
      // A number stays a number; only text is guarded.
      {"-1.00", "-1.00"},
      {"-1", "-1"},
      {"-.12", "-.12"},
      {"-2.5E3", "-2.5E3"},
      {"-1.00 MM$", "'-1.00 MM$"},
      {"-1-1", "'-1-1"},
      {"-inf", "'-inf"},
      {"+1", "'+1"},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_text(c.in), c.out) << c.in;
  EXPECT_EQ(csv_fixed(-4.3182449, 6), "-4.318245");
  EXPECT_EQ(csv_fixed(-0.0000004, 6), "0.000000");  // no signed zero
  EXPECT_EQ(csv_fixed(2.5, 0), "2");                // ties to even, as the decimal value rounds
}

TEST(CsvWriter, RowsReadBackAndAnExistingFileIsRefused) {
  TempDir dir;
  const std::string path = (dir / "t.csv").string();
  const std::string_view header[] = {"case", "title", "x_ft"};
  // The order here is the one the tables follow too: create_new, the cells, end_row for each line,
  // close, then finish, and only then the read.
  OutputFiles files;
  auto f = CsvFile::create_new(files, path, header);
  f->integer(1);
  f->text("A, \"B\"  ");
  f->real(0.1f);
  f->end_row();
  f->integer(-2);
  f->empty();
  f->real(-std::numeric_limits<float>::infinity());
  f->end_row();
  f->close();
  files.finish();  // the file gets its name
  // Lines end in CR LF, the header included, and the empty cell leaves nothing between its two
  // commas. The title's two trailing blanks survive inside the quotes.
  EXPECT_EQ(read_file(path), "case,title,x_ft\r\n1,\"A, \"\"B\"\"  \",0.1\r\n-2,,-inf\r\n");
  auto rows = parse_csv(read_file(path));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "A, \"B\"  ");

  try {
    // A second OutputFiles meets the name already on disk. Getting past create_new means that
    // nothing was thrown, which fails the test; an exception of another type fails it as well.
    OutputFiles again;
    CsvFile::create_new(again, path, header);
    ADD_FAILURE() << "existing file overwritten";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("file exists and is not overwritten"), std::string::npos) << e.what();
  }
  EXPECT_EQ(rows.size(), parse_csv(read_file(path)).size());  // untouched
}

// The tables of one hand-filled case, written to files and read back.
class CsvTables : public ::testing::Test {
 protected:
  void SetUp() override {
    id.number = 7;
    // The title is a blank-padded array. Exactly 17 characters are copied, so no terminating zero
    // gets in, and the tests expect the title back without the padding.
    std::memset(id.title, ' ', sizeof id.title);
    std::memcpy(id.title, "STEAM, \"HOT\" CASE", 17);
    id.economics = true;
  }

  // Takes the header and the row writer as callables, writes one file for the fixture's case and
  // parses it back. close and finish must both come before the read.
  template <typename Header, typename Write>
  CsvTable table(Header header, Write write) {
    // The counter gives t1.csv, t2.csv and so on, since a test may write the same table several
    // times and create_new refuses a name that exists.
    const std::string path = (dir / ("t" + std::to_string(++files) + ".csv")).string();
    auto f = CsvFile::create_new(output_files, path, header());
    write(*f, id, *st);
    f->close();
    output_files.finish();
    return parse_csv_table(read_file(path));
  }
  CsvTable cashflow() {
    return table([this] { return cashflow_csv_header(measures); },
                 [this](CsvFile& f, const CaseIdentity& i, const RunState& s) { write_cashflow_rows(f, i, s, measures); });
  }
  CsvTable project() {
    return table([] { return project_csv_header(); },
                 [](CsvFile& f, const CaseIdentity& i, const RunState& s) { write_project_rows(f, i, s); });
  }
  CsvTable summary() {
    return table([this] { return summary_csv_header(measures); },
                 [this](CsvFile& f, const CaseIdentity& i, const RunState& s) { write_summary_row(f, i, s, measures); });
  }
  MeasureSettings measures;

  TempDir dir;
  int files = 0;
  OutputFiles output_files;
  CaseIdentity id;
  // A test fills in just the records it checks; the others stay as make_unique initialised them.
  std::unique_ptr<RunState> st = std::make_unique<RunState>();
};

TEST_F(CsvTables, CashFlowHasOneRowPerProjectYearInTheReportsUnits) {
  EconScalars& s = st->econ.s;
  s.NPRJYR = 3;
  s.NYRS = 2;  // the economic life
  // The records are set in the analysis's units and the table must convert them: 12345 bbl is
  // 12.345 MBBL, 2.5e-5 MM$/bbl is 25 $/bbl and 1500 MCF is 1.5 MMSCF.
  for (int k = 0; k < 3; ++k) {
    st->er.c.YEARS[k] = 1985.0f + k;
    st->er.p.OILPRD[k] = 12345.0f * (k + 1);  // bbl
    st->er.p.OILPRC[k] = 2.5e-5f;            // MM$/bbl
    st->econ.y.PGAS[k] = 1500.0f;            // MCF
    st->er.c.ATCF[k] = -1.25f;
    st->er.c.CUMATD[k] = 0.5f * k;
    st->er.c.PVFACT[k] = 1.0f;
  }
  CsvTable t = cashflow();
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.header[0], "case");
  EXPECT_EQ(t.header[1], "title");
  const char* within[] = {"true", "true", "false"};
  for (int k = 0; k < 3; ++k) {
    auto& r = t.rows[k];
    EXPECT_EQ(r["case"], "7");
    EXPECT_EQ(r["title"], "STEAM, \"HOT\" CASE");
    EXPECT_EQ(r["year"], std::to_string(k + 1));
    EXPECT_EQ(r["calendar_year"], std::to_string(1985 + k));
    EXPECT_EQ(r["within_economic_life"], within[k]);
    EXPECT_EQ(r["after_tax_cash_flow_mmusd"], "-1.25");
    EXPECT_EQ(r["oil_price_usd_bbl"], "25");
    EXPECT_EQ(r["waste_gas_prod_mmscf"], "1.5");
  }
  EXPECT_EQ(t.rows[0]["gross_oil_prod_mbbl"], "12.345");
  EXPECT_EQ(t.rows[1]["cum_cash_flow_after_tax_discounted_mmusd"], "0.5");
  // The discounting pass stops at the economic life.
  EXPECT_EQ(t.rows[2]["cum_cash_flow_after_tax_discounted_mmusd"], "");
  // Year 3 has a factor of 1 and a CUMATD of 1.0 in the records, yet both cells are blank because
  // NYRS is 2. The undiscounted column below is not cut off and shows 0.
  EXPECT_EQ(t.rows[2]["present_value_factor"], "");
  EXPECT_EQ(t.rows[2]["cum_cash_flow_after_tax_mmusd"], "0");

  // The records keep their units whether or not the report printed its yearly tables.
  s.IPRTEC = 1;
  t = cashflow();
  EXPECT_EQ(t.rows[0]["gross_oil_prod_mbbl"], "12.345");
  EXPECT_EQ(t.rows[0]["oil_price_usd_bbl"], "25");
  EXPECT_EQ(t.rows[0]["waste_gas_prod_mmscf"], "1.5");
}

TEST_F(CsvTables, ProjectHasTheScheduleBuildersYears) {
  st->econ.s.NPRJYR = 2;
  EconYearly& y = st->econ.y;
  y.PATNEW[0] = 2;
  y.POILM[0] = 20000;  // bbl after the builder's last step
  y.POILL[0] = 18000;
  y.PWTP[1] = 2500;
  y.PKWH[0] = 100.0f * 365 * 24 / 0.94f * 0.746f;  // 100 HP for a year
  y.TANJM[0] = 1.5e6f;
  y.PTOIL[1] = 8;
  st->econ.PATZON[1] = 0.5f;
  CsvTable t = project();
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0]["patterns_started_first_zone"], "2");
  EXPECT_EQ(t.rows[1]["patterns_started_later_zones"], "0.5");
  EXPECT_EQ(t.rows[0]["oil_prod_mbbl"], "20");
  EXPECT_EQ(t.rows[0]["oil_prod_low_mbbl"], "18");
  EXPECT_EQ(t.rows[1]["water_prod_mbbl"], "2.5");
  // PKWH above is the energy of 100 HP over 8,760 hours, so the table has to reverse that product
  // to give horsepower; float rounding on the way calls for a tolerance.
  EXPECT_NEAR(std::strtof(t.rows[0]["compressor_hp"].c_str(), nullptr), 100.0f, 1e-3f);
  EXPECT_EQ(t.rows[0]["tangible_capital_musd"], "1500");
  EXPECT_EQ(t.rows[1]["one_pattern_oil_mbbl"], "8");

  // Without economic results there are no yearly rows; NPRJYR beyond the
  // tables' 50 years gives the 50 that exist.
  id.economics = false;
  EXPECT_TRUE(project().rows.empty());
  EXPECT_TRUE(cashflow().rows.empty());
  id.economics = true;
  st->econ.s.NPRJYR = 80;
  EXPECT_EQ(project().rows.size(), 50u);
  st->econ.s.NPRJYR = -3;
  EXPECT_TRUE(project().rows.empty());
}

TEST_F(CsvTables, SummaryHasThePatternAndTheProfitabilityFigures) {
  st->cc.NPTS = 3;
  // Index 2 is the last of the NPTS = 3 entries, and the table's oil recovery comes from it.
  st->sched.RECFRC[2] = 0.25f;
  st->pat.PINJ = 777.5f;
  st->res.WAR = 1;
  ResultScalars& r = st->er.r;
  // The numbers can be worked by hand: the expense is 2 + 4 + 2 = 8 MM$, so the cost is 8 MM$ / 16
  // MBBL = 500 $/bbl and the profit 2 MM$ / 16 MBBL = 125 $/bbl. The profit ratios are 2/4 and
  // 2/8.
  r.PVFIXC = 1;
  r.PVSEVT = 1;    // PV operating cost 2
  r.PVTANC = 4;    // PV capital investment 4
  r.PVDINT = 2;    // PV project expense 8
  r.PVNOIL = 16;   // MBBL
  r.DCFAT = 2;
  r.DCFSD = 1;
  r.TFIXC = 3;
  r.TWRKC = 1;
  r.RORPCT = 1000;  // an outcome code: a column of its own
  r.PAYOUT = 999.99f;
  st->econ.s.DISCNT = 0.1f;
  CsvTable t = summary();
  ASSERT_EQ(t.rows.size(), 1u);
  // This reference holds only until t is assigned again below; from there on the checks index
  // t.rows[0] afresh.
  auto& row = t.rows[0];
  EXPECT_EQ(row["input_complete"], "true");
  EXPECT_EQ(row["schedule_entries"], "3");
  EXPECT_EQ(row["economic_results"], "true");
  EXPECT_EQ(row["injection_pressure_psia"], "777.5");
  EXPECT_EQ(row["oil_recovery_frac"], "0.25");
  EXPECT_EQ(row["water_air_ratio_stb_mscf"], "1");
  EXPECT_EQ(row["pv_operating_cost_mmusd"], "2");
  EXPECT_EQ(row["pv_capital_investment_mmusd"], "4");
  EXPECT_EQ(row["pv_project_expense_mmusd"], "8");
  EXPECT_EQ(row["disc_cost_per_disc_net_oil_usd_bbl"], "500");
  EXPECT_EQ(row["profit_to_investment_ratio"], "0.5");
  EXPECT_EQ(row["profit_to_expense_ratio"], "0.25");
  EXPECT_EQ(row["profit_per_disc_net_oil_usd_bbl"], "125");
  // With a mean of 2 and a deviation of 1, the two bounds lie 1.22 below and 1.43 above the mean,
  // so they are not symmetric.
  EXPECT_EQ(row["dcf_90_pct_confidence_mmusd"], "0.78");
  EXPECT_NEAR(std::strtof(row["dcf_10_pct_confidence_mmusd"].c_str(), nullptr), 3.43f, 1e-6f);
  EXPECT_EQ(row["total_operating_cost_mmusd"], "3");
  EXPECT_EQ(row["total_capital_investment_mmusd"], "1");
  EXPECT_EQ(row["total_project_expense_mmusd"], "4");
  EXPECT_EQ(row["discount_rate_pct"], "10");
  EXPECT_EQ(row["rate_of_return_pct"], "");
  EXPECT_EQ(row["rate_of_return_code"], "never_negative");
  EXPECT_EQ(row["payout_yr"], "");
  EXPECT_EQ(row["payout_code"], "not_paid_out");
  // Character 6 tells the two codes apart: p in never_positive, n in not_converged. A rate of 0
  // must give the first and -1 the second, while the payout of 4.5 is a plain figure and has no
  // code.
  for (const char* code : {"never_positive", "not_converged"}) {
    r.RORPCT = code[6] == 'p' ? 0.0f : -1.0f;
    r.PAYOUT = 4.5f;
    const CsvTable c = summary();
    EXPECT_EQ(c.rows[0].at("rate_of_return_pct"), "");
    EXPECT_EQ(c.rows[0].at("rate_of_return_code"), code);
    EXPECT_EQ(c.rows[0].at("payout_yr"), "4.5");
    EXPECT_EQ(c.rows[0].at("payout_code"), "");
  }
  r.RORPCT = 12.5f;
  EXPECT_EQ(summary().rows[0].at("rate_of_return_pct"), "12.5");
  EXPECT_EQ(summary().rows[0].at("rate_of_return_code"), "");

  // Ratios over a divisor that is not positive are 0.
  r.PVNOIL = 0;
  r.PVTANC = -4;
  t = summary();
  EXPECT_EQ(t.rows[0]["profit_per_disc_net_oil_usd_bbl"], "0");
  EXPECT_EQ(t.rows[0]["disc_cost_per_disc_net_oil_usd_bbl"], "0");
  EXPECT_EQ(t.rows[0]["profit_to_investment_ratio"], "0");

  // A case whose input was incomplete: no schedule, no economic columns.
  st->cc.IERR = 1;
  // The records still hold the pressure of 777.5 and the economic figures from above, so the
  // blanks below come from the case's state and not from empty records.
  st->cc.NPTS = 0;
  id.economics = false;
  t = summary();
  EXPECT_EQ(t.rows[0]["input_complete"], "false");
  EXPECT_EQ(t.rows[0]["economic_results"], "false");
  EXPECT_EQ(t.rows[0]["oil_recovery_frac"], "");         // no figure: empty, not 0
  EXPECT_EQ(t.rows[0]["injection_pressure_psia"], "");
  EXPECT_EQ(t.rows[0]["water_air_ratio_stb_mscf"], "1");  // an input the report echoes
  EXPECT_EQ(t.rows[0]["economic_title"], "");
  EXPECT_EQ(t.rows[0]["npv_10_pct_mmusd"], "");
  EXPECT_EQ(t.rows[0]["mean_dcf_mmusd"], "");
  EXPECT_EQ(t.rows[0]["economic_life_yr"], "");
}

}  // namespace
}  // namespace pyrald
