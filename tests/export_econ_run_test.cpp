// The CSV files of an economic example deck read back against its report: the
// yearly tables, the undiscounted totals, the cumulative cash flows, the
// summaries and the schedule reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "io/writer.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::CsvTable;
using testing::parse_csv_table;
using testing::read_file;
using testing::report_records;
using testing::run_pyrald;
using testing::TempDir;

// Turns a CSV cell into the text the report would print for it: the cell is read back as a float
// and edited to width w with d decimals by the writer's own routine, so both sides round alike. An
// empty cell reads as 0, so a column compared this way has to hold a figure.
std::string F(const std::string& s, int w, int d) { return edit_real(std::strtof(s.c_str(), nullptr), w, d); }

// The next record at or after 'at' that holds 'text' at column 'col'.
const std::string* next_with(const std::vector<std::string>& recs, std::size_t& at, std::size_t col,
                             const std::string& text) {
  // A hit moves 'at' one past the record found, so successive calls walk forward through the
  // report and must ask for records in printed order. A miss leaves 'at' at the end, and the
  // searches after it then fail too. The length test comes first because compare throws when 'col'
  // lies beyond the record. The pointer stays good while the vector is unchanged.
  for (; at < recs.size(); ++at)
    if (recs[at].size() >= col + text.size() && recs[at].compare(col, text.size(), text) == 0) return &recs[at++];
  return nullptr;
}

// Pairs a report label with the CSV column that holds the same figure, and gives the decimals the
// report prints. The field width is not kept here, as the yearly tables use 8 characters and the
// summaries 10.
struct Figure {
  const char* label;
  const char* column;
  int d;
};

// Runs one economic deck without and with --csv, checks that the export leaves the report and the
// error output alone, and then parses the report and three of the tables for the tests. SetUp runs
// anew for each test, in a directory of its own. A failed ASSERT in SetUp keeps the test body from
// running, so the tests may rely on the single summary row.
class EconCsvRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(PYRALD_SOURCE_DIR) / "examples/economics_borrowing.dat", dir / "deck.dat");
    auto plain = run_pyrald(dir.path(), {"deck.dat", "plain.txt"});
    auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt", "--csv", "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, plain.err);
    testing::expect_same_bytes(read_file(dir / "report.txt"), read_file(dir / "plain.txt"), "report");
    recs = report_records(read_file(dir / "report.txt"));
    cashflow = parse_csv_table(read_file(dir / "out/cashflow.csv"));
    project = parse_csv_table(read_file(dir / "out/project.csv"));
    summary = parse_csv_table(read_file(dir / "out/summary.csv"));
    ASSERT_EQ(summary.rows.size(), 1u);
  }

  // Summary lines "(5X,40H...,F10.d,...)": the label from column 4, the figure after it.
  void expect_figures(std::size_t& at, std::initializer_list<Figure> figures, const std::string& label_end = " .") {
    // The label takes 40 characters from column 4, which puts the 10-character figure at column
    // 44. The ending " ." keeps a label from matching a longer one: TOTAL OVERHEAD does not stop
    // at TOTAL OVERHEAD (PV). As 'at' is shared with the caller, the figures must be listed in the
    // order the report prints them.
    for (const Figure& f : figures) {
      const std::string* rec = next_with(recs, at, 4, std::string(f.label) + label_end);
      ASSERT_NE(rec, nullptr) << f.label;
      EXPECT_EQ(rec->substr(44, 10), F(summary.rows[0][f.column], 10, f.d)) << f.label;
    }
  }

  TempDir dir;
  std::vector<std::string> recs;
  CsvTable cashflow, project, summary;
};

TEST_F(EconCsvRun, YearlyTablesAndCashFlowsMatchTheReport) {
  // The last row's year is read before the row count has been asserted, and back() on an empty
  // vector is undefined, so an empty table counts as 0 years.
  const int years = std::atoi(cashflow.rows.empty() ? "0" : cashflow.rows.back()["year"].c_str());
  ASSERT_EQ(cashflow.rows.size(), 15u);  // one row per project year
  ASSERT_EQ(years, 15);
  // The order is that of the report's rows, since the search only moves forward: a row put out of
  // place here would not be found. The labels must match to the blank, double blanks included, as
  // in "ANNUAL ROYALTY,  MM$".
  const Figure rows[] = {
      {"YEAR ENDING", "calendar_year", 0},
      {"GROSS OIL PRODUCTION, MBBL", "gross_oil_prod_mbbl", 1},
      {"WASTE GAS PRODUCTION, MMSCF", "waste_gas_prod_mmscf", 0},
      {"ANNUAL WATER PRODUCTION, MBBL", "water_prod_mbbl", 0},
      {"ANNUAL AIR INJECTED, MMSCF", "air_inj_mmscf", 0},
      {"OIL PRODUCTION RATE, BBL/D", "oil_rate_bbl_d", 0},
      {"GAS PRODUCTION RATE, MSCF/D", "waste_gas_rate_mscf_d", 0},
      {"WATER PRODUCTION RATE, BBL/D", "water_rate_bbl_d", 0},
      {"AIR INJECTION RATE, MSCF/D", "air_inj_rate_mscf_d", 0},
      {"NET OIL SOLD (LESS ROYALTY), MBBL", "net_oil_sold_mbbl", 1},
      {"MEAN PRICE OF OIL, $/BBL", "oil_price_usd_bbl", 2},
      {"ANNUAL GROSS OIL SALES, MM$", "gross_oil_sales_mmusd", 2},
      {"ANNUAL ROYALTY,  MM$", "royalty_mmusd", 2},
      {"ANNUAL NET SALES, MM$", "net_sales_mmusd", 2},
      {"ANNUAL SEVERANCE TAX,  MM$", "severance_tax_mmusd", 2},
      {"ANNUAL FIXED OPERATING COST,  MM$", "fixed_operating_cost_mmusd", 2},
      {"ANNUAL VARIABLE OPERATING COST, MM$", "variable_operating_cost_mmusd", 2},
      {"ANNUAL ELECTRIC DRIVER OP COST, MM$", "electric_driver_cost_mmusd", 2},
      {"ANNUAL COMPR MAINT AND LABOR COST, MM$", "compr_maint_labor_cost_mmusd", 2},
      {"ANNUAL TECHNICIAN AND INST COST, MM$", "technician_instr_cost_mmusd", 2},
      {"ANNUAL WELL WORKOVER COST, MM$", "well_workover_cost_mmusd", 2},
      {"ANNUAL PROD WATER TREATING COST, MM$", "water_treating_cost_mmusd", 2},
      {"ANNUAL PROD WATER DISPOSAL COST, MM$", "water_disposal_cost_mmusd", 2},
      {"ANNUAL OVERHEAD, MM$", "overhead_mmusd", 2},
      {"ANNUAL TOTAL OPERATING COST,  MM$", "total_operating_cost_mmusd", 2},
      {"ANNUAL NET OPERATING INCOME,  MM$", "net_operating_income_mmusd", 2},
      {"CUM NET OPERATING INCOME,  MM$", "cum_net_operating_income_mmusd", 2},
      {"ANNUAL WORKING CAPITAL, MM$", "working_capital_mmusd", 2},
      {"ANNUAL TANGIBLE CAPITAL , MM$", "tangible_capital_mmusd", 2},
      {"ANNUAL INTANGIBLE CAPITAL, MM$", "intangible_capital_mmusd", 2},
      {"ANNUAL DEBT INTEREST COST, MM$", "debt_interest_mmusd", 2},
      {"ANNUAL NET BORROWING, MM$", "net_borrowing_mmusd", 2},
      {"ANNUAL PRINCIPAL REPAYMENT, MM$", "principal_repayment_mmusd", 2},
      {"ANNUAL UNAMORTIZED LOAN, MM$", "unamortized_loan_mmusd", 2},
      {"CUM CASH FLOW BEFORE TAXES, MM$", "cum_cash_flow_before_tax_mmusd", 2},
      {"BASE PRICE OF OIL FOR WPT, $/BBL", "windfall_base_price_usd_bbl", 2},
      {"ANNUAL WINDFALL PRICE DIFF, $/BBL", "windfall_price_diff_usd_bbl", 2},
      {"ANNUAL NET INCOME LIMIT PRICE, $/BBL", "net_income_limit_price_usd_bbl", 2},
      {"ANNUAL WINDFALL EXCISE TAX,  MM$", "windfall_excise_tax_mmusd", 2},
      {"ANNUAL STATE INCOME TAX,  MM$", "state_income_tax_mmusd", 2},
      {"ANNUAL INTANGIBLES AND DEPR,  MM$", "intangibles_and_depreciation_mmusd", 2},
      {"ANNUAL INVESTMENT TAX CREDIT, MM$", "investment_tax_credit_mmusd", 2},
      {"ANNUAL NET TAXABLE INCOME,  MM$", "net_taxable_income_mmusd", 2},
      {"ANNUAL FEDERAL INCOME TAX,  MM$", "federal_income_tax_mmusd", 2},
      {"ANNUAL AFTER TAX CASH FLOW,  MM$", "after_tax_cash_flow_mmusd", 2},
      {"CUM CASH FLOW AFTER TAXES, MM$", "cum_cash_flow_after_tax_mmusd", 2},
  };
  std::size_t at = 0;
  // The report prints the years in blocks of ten, each under its own heading and with all the rows
  // repeated. The 15 years here make two blocks, 1 to 10 and 11 to 15.
  for (int first = 1; first <= years; first += 10) {
    const int last = std::min(first + 9, years);
    ASSERT_NE(next_with(recs, at, 0, "UNDISCOUNTED MEAN VALUES"), nullptr);
    for (const Figure& row : rows) {
      std::string values;
      // The years of a block are joined into one string of 8-character fields, 80 characters for
      // the first block and 40 for the second, to be compared with the whole rest of the record
      // from column 41. A value too many in the report therefore fails as well.
      for (int y = first; y <= last; ++y) values += F(cashflow.rows[y - 1][row.column], 8, row.d);
      const std::string* rec = next_with(recs, at, 1, std::string(row.label) + " .");
      ASSERT_NE(rec, nullptr) << row.label;
      EXPECT_EQ(rec->substr(41), values) << row.label << " years " << first << " to " << last;
    }
  }

  ASSERT_NE(next_with(recs, at, 3, "UNDISCOUNTED MEAN RESULTS"), nullptr);
  // The search goes on from the heading just found, so these undiscounted totals cannot be mixed
  // up with the present values printed further down.
  expect_figures(at, {
                         {"PROJECT ECONOMIC LIFE", "economic_life_yr", 1},
                         {"TOTAL GROSS SALES", "total_gross_sales_mmusd", 3},
                         {"TOTAL NET SALES", "total_net_sales_mmusd", 3},
                         {"TOTAL SEVERANCE TAX", "total_severance_tax_mmusd", 3},
                         {"TOTAL FIXED OPERATING COST", "total_fixed_operating_cost_mmusd", 3},
                         {"TOTAL VARIABLE OPERATING COST", "total_variable_operating_cost_mmusd", 3},
                         {"TOTAL ELECTRIC DRIVER OP COST", "total_electric_driver_cost_mmusd", 3},
                         {"TOTAL COMPR MAINT AND LABOR COST", "total_compr_maint_labor_cost_mmusd", 3},
                         {"TOTAL TECHNICIAN AND INSTR COST", "total_technician_instr_cost_mmusd", 3},
                         {"TOTAL WELL WORKOVER COST", "total_well_workover_cost_mmusd", 3},
                         {"TOTAL PROD WATER TREATING COST", "total_water_treating_cost_mmusd", 3},
                         {"TOTAL PROD WATER DISPOSAL COST", "total_water_disposal_cost_mmusd", 3},
                         {"TOTAL OVERHEAD", "total_overhead_mmusd", 3},
                         {"TOTAL OPERATING COST", "total_operating_cost_mmusd", 3},
                         {"TOTAL WORKING CAPITAL", "total_working_capital_mmusd", 3},
                         {"TOTAL TANGIBLE CAPITAL", "total_tangible_capital_mmusd", 3},
                         {"TOTAL INTANGIBLE CAPITAL", "total_intangible_capital_mmusd", 3},
                         {"TOTAL CAPITAL INVESTMENT", "total_capital_investment_mmusd", 3},
                         {"TOTAL DEBT INTEREST EXPENSE", "total_debt_interest_mmusd", 3},
                         {"TOTAL PROJECT EXPENSE", "total_project_expense_mmusd", 3},
                         {"TOTAL CASH FLOW BEFORE TAX", "total_cash_flow_before_tax_mmusd", 3},
                         {"TOTAL WINDFALL EXCISE TAX", "total_windfall_excise_tax_mmusd", 3},
                         {"TOTAL STATE INCOME TAX", "total_state_income_tax_mmusd", 3},
                         {"TOTAL FEDERAL INCOME TAX", "total_federal_income_tax_mmusd", 3},
                         {"TOTAL AFTER TAX PROFIT", "total_after_tax_profit_mmusd", 3},
                         {"TOTAL LOAN AMOUNT", "total_loan_mmusd", 3},
                     });

  // The cumulative cash flows, for the years of the economic life.
  ASSERT_NE(next_with(recs, at, 15, "PRESNT"), nullptr);
  // Counts the rows marked as within the economic life, to be held against the summary's figure
  // after the loop.
  int within = 0;
  for (auto& y : cashflow.rows) {
    // Years past the life have no line in this part of the report, so there is nothing to search
    // for; what is checked is that the discounted cell is blank and not 0.
    if (y["within_economic_life"] != "true") {
      EXPECT_EQ(y["cum_cash_flow_after_tax_discounted_mmusd"], "");
      continue;
    }
    ++within;
    // Rebuilds the report's line from the cells: a blank, the year in 2 characters, the calendar
    // year in 8, the factor in 10 with four decimals, then six cumulative flows in 10 each, before
    // tax and after tax. The line is matched from column 0, so one wrong digit in it means no
    // match.
    const std::string line = " " + edit_integer(std::atoi(y["year"].c_str()), 2) + F(y["calendar_year"], 8, 0) +
                             F(y["present_value_factor"], 10, 4) + F(y["cum_cash_flow_before_tax_mmusd"], 10, 2) +
                             F(y["cum_cash_flow_before_tax_constant_mmusd"], 10, 2) +
                             F(y["cum_cash_flow_before_tax_discounted_mmusd"], 10, 2) +
                             F(y["cum_cash_flow_after_tax_mmusd"], 10, 2) +
                             F(y["cum_cash_flow_after_tax_constant_mmusd"], 10, 2) +
                             F(y["cum_cash_flow_after_tax_discounted_mmusd"], 10, 2);
    EXPECT_NE(next_with(recs, at, 0, line), nullptr) << line;
  }
  // The count is given a ".0" to look like a figure with one decimal. A width of 4 is filled
  // exactly by a life of two digits, such as 15.0; a shorter life would be printed with a leading
  // blank and would not compare equal.
  EXPECT_EQ(std::to_string(within) + ".0", F(summary.rows[0]["economic_life_yr"], 4, 1));

  // PROJECT ECONOMIC LIFE is printed in both summaries; 'at' has passed the first one, so this
  // finds the second. The payout and the rate of return are compared as figures, which needs a
  // deck where neither is an outcome code, because the rate's cell is blank for a code and would
  // read as 0.
  expect_figures(at, {
                         {"PROJECT ECONOMIC LIFE", "economic_life_yr", 1},
                         {"CUMULATIVE OIL PRODUCED", "cum_oil_prod_mbbl", 0},
                         {"CUMULATIVE AIR/OIL RATIO", "cum_air_oil_ratio_mscf_bbl", 2},
                         {"CUMULATIVE NET OIL SOLD", "cum_net_oil_sold_mbbl", 0},
                         {"PRESENT VALUE OF NET OIL SOLD", "pv_net_oil_sold_mbbl", 0},
                         {"PRESENT VALUE OF TOTAL GROSS SALES", "pv_gross_sales_mmusd", 3},
                         {"PRESENT VALUE OF TOTAL NET SALES", "pv_net_sales_mmusd", 3},
                         {"TOTAL SEVERANCE TAX (PV)", "pv_severance_tax_mmusd", 3},
                         {"TOTAL FIXED OPERATING COST (PV)", "pv_fixed_operating_cost_mmusd", 3},
                         {"TOTAL VARIABLE OPERATING COST (PV)", "pv_variable_operating_cost_mmusd", 3},
                         {"TOTAL ELECTRIC DRIVER OP COST (PV)", "pv_electric_driver_cost_mmusd", 3},
                         {"TOTAL COMPR MAINT AND LABOR COST (PV)", "pv_compr_maint_labor_cost_mmusd", 3},
                         {"TOTAL TECHNICIAN AND INSTR COST (PV)", "pv_technician_instr_cost_mmusd", 3},
                         {"TOTAL WELL WORKOVER COST (PV)", "pv_well_workover_cost_mmusd", 3},
                         {"TOTAL PROD WATER TREATING COST (PV)", "pv_water_treating_cost_mmusd", 3},
                         {"TOTAL PROD WATER DISPOSAL COST (PV)", "pv_water_disposal_cost_mmusd", 3},
                         {"TOTAL OVERHEAD (PV)", "pv_overhead_mmusd", 3},
                         {"TOTAL OPERATING COST (PV)", "pv_operating_cost_mmusd", 3},
                         {"TOTAL WORKING CAPITAL (PV)", "pv_working_capital_mmusd", 3},
                         {"TOTAL TANGIBLE CAPITAL INVESTED (PV)", "pv_tangible_capital_mmusd", 3},
                         {"TOTAL INTANGIBLE CAPITAL (PV)", "pv_intangible_capital_mmusd", 3},
                         {"TOTAL CAPITAL INVESTMENT (PV)", "pv_capital_investment_mmusd", 3},
                         {"TOTAL INTEREST EXPENSE (PV)", "pv_interest_expense_mmusd", 3},
                         {"TOTAL PROJECT EXPENSE (PV)", "pv_project_expense_mmusd", 3},
                         {"TOTAL LOAN PRINCIPAL REPAYMENT (PV)", "pv_loan_principal_repayment_mmusd", 3},
                         {"DISCOUNTED COST PER DISC NET OIL", "disc_cost_per_disc_net_oil_usd_bbl", 3},
                         {"DISCOUNTED CASH FLOW BEFORE TAX", "dcf_before_tax_mmusd", 3},
                         {"AVERAGE MONETARY DISCOUNT RATE", "discount_rate_pct", 2},
                         {"90 PCNT CONFIDENCE DCF", "dcf_90_pct_confidence_mmusd", 3},
                         {"MEAN DISCOUNTED CASH FLOW", "mean_dcf_mmusd", 3},
                         {"10 PCNT CONFIDENCE DCF", "dcf_10_pct_confidence_mmusd", 3},
                         {"STANDARD DEVIATION OF THE MEAN DCF", "dcf_std_dev_mmusd", 3},
                         {"PAYOUT BASED ON AFTER TAX MEAN DCF", "payout_yr", 2},
                         {"MEAN DCF PROFIT TO INVESTMENT RATIO", "profit_to_investment_ratio", 3},
                         {"MEAN DCF PROFIT TO EXPENSE RATIO", "profit_to_expense_ratio", 3},
                         {"MEAN DCF PROFIT PER DISC NET OIL", "profit_per_disc_net_oil_usd_bbl", 3},
                         {"MEAN INVESTMENT EFFICIENCY", "investment_efficiency", 3},
                         {"MEAN DCF RATE OF RETURN", "rate_of_return_pct", 2},
                     });
}

TEST_F(EconCsvRun, ProjectYearsMatchTheScheduleReports) {
  ASSERT_EQ(project.rows.size(), 15u);
  std::size_t at = 0;
  // One pattern's volumes by its age, and the patterns started ("(2X,I3,4F10.1,3F10.1)").
  ASSERT_NE(next_with(recs, at, 15, "PATTERN VOLUMES AND SCHEDULE"), nullptr);
  for (auto& y : project.rows) {
    // Cells and report share their units here, so each needs just the edit to 10 characters and
    // one decimal. The pattern count is that of the first zone alone; the later zones come in with
    // the capital schedule below.
    const std::string line = " " + edit_integer(std::atoi(y["year"].c_str()), 3) + F(y["one_pattern_oil_mbbl"], 10, 1) +
                             F(y["one_pattern_waste_gas_mmscf"], 10, 1) + F(y["one_pattern_water_prod_mbbl"], 10, 1) +
                             F(y["one_pattern_air_inj_mmscf"], 10, 1) + F(y["one_pattern_water_inj_mbbl"], 10, 1) +
                             F(y["patterns_started_first_zone"], 10, 1);
    EXPECT_NE(next_with(recs, at, 0, line), nullptr) << line;
  }
  // The project volumes, after the patterns-in-operation column.
  ASSERT_NE(next_with(recs, at, 15, "PROJECT VOLUMES AND SCHEDULE"), nullptr);
  for (auto& y : project.rows) {
    const std::string values = F(y["oil_prod_mbbl"], 10, 1) + F(y["waste_gas_prod_mmscf"], 10, 1) +
                               F(y["water_prod_mbbl"], 10, 1) + F(y["air_inj_mmscf"], 10, 1) +
                               F(y["water_inj_mbbl"], 10, 1) + F(y["water_disposal_mbbl"], 10, 1) +
                               F(y["compressor_hp"], 10, 1) + F(y["secondary_oil_mbbl"], 10, 1) +
                               F(y["released_oil_mbbl"], 10, 1);
    // Only the year is searched for, as the patterns-in-operation column after it is not compared.
    // The heading found above keeps the search from stopping at the same year in the earlier
    // table.
    const std::string* rec = next_with(recs, at, 0, " " + edit_integer(std::atoi(y["year"].c_str()), 3));
    ASSERT_NE(rec, nullptr);
    // The blank and the year take 4 characters and the column left out takes 10, so the nine
    // compared volumes start at 14.
    EXPECT_EQ(rec->substr(14), values) << *rec;
  }
  // The capital schedule: one pattern's capital by age, patterns started,
  // horsepower and compressor capital (the project capital there is before
  // escalation; the file holds what the analysis spends).
  ASSERT_NE(next_with(recs, at, 25, "PROJECT CAPITAL SCHEDULE"), nullptr);
  for (auto& y : project.rows) {
    const std::string* rec = next_with(recs, at, 0, " " + edit_integer(std::atoi(y["year"].c_str()), 3) + " ");
    ASSERT_NE(rec, nullptr);
    // The report has a single count of patterns started, while the file splits it by zone; the two
    // cells are added as floats before the sum is edited.
    const float started = std::strtof(y["patterns_started_first_zone"].c_str(), nullptr) +
                          std::strtof(y["patterns_started_later_zones"].c_str(), nullptr);
    // Three fields of 10 characters start at column 5: tangible capital, intangible capital and
    // patterns started. The sum goes straight to edit_real, since F takes the text of a cell.
    EXPECT_EQ(rec->substr(5, 30), F(y["one_pattern_tangible_capital_usd"], 10, 0) +
                                      F(y["one_pattern_intangible_capital_usd"], 10, 0) + edit_real(started, 10, 1));
    // Columns 35 to 44 are passed over, as they hold the project capital that the file gives on
    // another basis. The horsepower is printed here without decimals, unlike in the volumes table.
    EXPECT_EQ(rec->substr(45, 20), F(y["compressor_hp"], 10, 0) + F(y["compressor_capital_musd"], 10, 0));
  }
}

}  // namespace
}  // namespace pyrald

namespace pyrald {
namespace {

// Every example deck: the report is the same with the export, and the tables
// hold one summary row per case and one yearly row per project year.
TEST(CsvExamples, EveryExampleDeckExportsWithoutChangingItsReport) {
  int decks = 0, economic_cases = 0;
  for (const auto& e : fs::directory_iterator(fs::path(PYRALD_SOURCE_DIR) / "examples")) {
    if (e.path().extension() != ".dat") continue;
    ++decks;
    // A new directory for each deck keeps the output names free, as an export does not overwrite a
    // file that exists.
    TempDir dir;
    fs::copy_file(e.path(), dir / "deck.dat");
    auto plain = run_pyrald(dir.path(), {"deck.dat", "plain.txt", "plain.plt"});
    auto r = run_pyrald(dir.path(), {"--csv", "out", "deck.dat", "report.txt", "report.plt"});
    // The status is compared with the plain run's and not with 0, so the check is that the export
    // changes nothing, whatever status a deck ends with.
    ASSERT_EQ(r.status, plain.status) << e.path() << r.err;
    EXPECT_EQ(r.err, plain.err) << e.path();
    EXPECT_EQ(r.out, plain.out) << e.path();
    // The comparison is wrapped in EXPECT_TRUE so that a failure names the deck without printing
    // two whole reports.
    EXPECT_TRUE(read_file(dir / "report.txt") == read_file(dir / "plain.txt")) << e.path();
    EXPECT_TRUE(read_file(dir / "report.plt") == read_file(dir / "plain.plt")) << e.path();
    CsvTable summary = parse_csv_table(read_file(dir / "out/summary.csv"));
    CsvTable cashflow = parse_csv_table(read_file(dir / "out/cashflow.csv"));
    CsvTable project = parse_csv_table(read_file(dir / "out/project.csv"));
    // The result is dropped: this table is only put through the parser, and its rows are not
    // compared with anything.
    parse_csv_table(read_file(dir / "out/pattern.csv"));
    EXPECT_FALSE(summary.rows.empty()) << e.path();
    // Holds the highest year number per case. Years count from 1 without gaps, so that number is
    // also the case's row count: two economic cases of 15 and 10 years must give 25 rows in each
    // yearly table. Rows from a case without economic results would push the total over the sum.
    std::map<std::string, int> years;
    for (auto& y : cashflow.rows) years[y["case"]] = std::max(years[y["case"]], std::atoi(y["year"].c_str()));
    std::size_t yearly_rows = 0;
    for (auto& s : summary.rows) {
      if (s["economic_results"] != "true") continue;
      ++economic_cases;
      EXPECT_GT(years[s["case"]], 0) << e.path() << " case " << s["case"];
      yearly_rows += years[s["case"]];
    }
    EXPECT_EQ(cashflow.rows.size(), yearly_rows) << e.path();
    EXPECT_EQ(project.rows.size(), yearly_rows) << e.path();
  }
  // Without these lower limits the test would pass on an empty examples directory, or on decks
  // that have no economic case.
  EXPECT_GE(decks, 2);
  EXPECT_GE(economic_cases, 5);
}

}  // namespace
}  // namespace pyrald

namespace pyrald {
namespace {

// The standard measures beside the report's figures on the example decks:
// the figures a hand computation gives, and the codes where the report's
// rules leave artefacts.
TEST(StandardMeasuresCsv, ExampleDecksCarryTheMeasuresAndTheReportsCodes) {
  TempDir dir;
  const fs::path examples = fs::path(PYRALD_SOURCE_DIR) / "examples";
  for (const char* deck : {"plots.dat", "economics_unprofitable.dat"}) fs::copy_file(examples / deck, dir / deck);
  ASSERT_EQ(run_pyrald(dir.path(), {"--csv", "p", "--html", "p", "plots.dat", "p.txt", "p.plt"}).status, 0);
  // The second run sets the timing and the rates itself, where the first leaves both at their
  // defaults; the column names and page texts checked below follow from that. The CSV files and
  // the page share a directory, and the SVG files go to one of their own.
  ASSERT_EQ(run_pyrald(dir.path(), {"--csv", "u", "--html", "u", "--svg", "us", "--timing", "mid", "--npv-rates", "7.5,12",
                                    "economics_unprofitable.dat", "u.txt"})
                .status,
            0);
  CsvTable plots = parse_csv_table(read_file(dir / "p/summary.csv"));
  auto& p = plots.rows.at(0);
  // The whole cash flow's IRR, the startup cost at time 0, beside the
  // report's rate of return that leaves it out.
  EXPECT_EQ(p["irr_nominal_pct"], "85.2664");
  EXPECT_EQ(p["irr_nominal_code"], "");
  // Where the report's figure is a real result and not a product of its rules, the report_ column
  // repeats the older column unchanged.
  EXPECT_EQ(p["report_rate_of_return_pct"], p["rate_of_return_pct"]);
  EXPECT_EQ(p["report_mean_dcf_mmusd"], p["mean_dcf_mmusd"]);
  EXPECT_EQ(p["measures_timing"], "end");
  // Rate, nominal or real, and timing are all part of the column name, so looking up the name
  // checks the settings in use. No --timing was given for this run, and the names say "end".
  EXPECT_EQ(p.count("npv10_nominal_end_mmusd"), 1u);
  EXPECT_EQ(p.count("npv25_real_end_mmusd"), 1u);

  CsvTable unprofitable = parse_csv_table(read_file(dir / "u/summary.csv"));
  auto& u = unprofitable.rows.at(0);
  // The report's payout of a project that never paid out is L + 1 = 2: kept
  // in payout_yr, named for what it is beside it.
  EXPECT_EQ(u["payout_yr"], "2");
  // The figure column is blank and the code column filled, so a reader of the file cannot take the
  // 2 for a payout time.
  EXPECT_EQ(u["report_payout_yr"], "");
  EXPECT_EQ(u["report_payout_code"], "not_paid_out_within_life");
  EXPECT_EQ(u["report_rate_of_return_code"], "no_rate_of_return");
  for (const char* code : {"payout_undiscounted_code", "payout_discounted_code"})
    EXPECT_EQ(u[code], "not_paid_out_within_life") << code;
  // The code stands in its own column and the percentage stays blank, the same split as for the
  // rate of return.
  EXPECT_EQ(u["irr_nominal_code"], "never_positive");
  EXPECT_EQ(u["irr_nominal_pct"], "");
  // The rates asked for, the headline's 10 added, named with the timing.
  for (const char* name : {"npv7p5_nominal_mid_mmusd", "npv12_real_mid_mmusd", "npv10_nominal_mid_mmusd"})
    EXPECT_EQ(u.count(name), 1u) << name;
  // The list asked for decides the columns: 0 is neither in it nor the headline's rate, so it has
  // none.
  EXPECT_EQ(u.count("npv0_nominal_mid_mmusd"), 0u);
  // The page's headline: the standard measures under their convention, the
  // report's figures beside them saying what the rules made of them.
  const std::string page = read_file(dir / "p/index.html");
  EXPECT_NE(page.find("Decision measures (startup cost at time 0, end of year)"), std::string::npos);
  // The page rounds to two decimals what the summary file gives as 85.2664.
  EXPECT_NE(page.find("<td>IRR, nominal, whole cash flow</td><td class=\"n\">85.27</td>"), std::string::npos);
  const std::string unpaid = read_file(dir / "u/index.html");
  EXPECT_NE(unpaid.find("Decision measures (startup cost at time 0, mid-year)"), std::string::npos);
  // The apostrophe is looked for in its escaped form because this is the raw text of the page.
  EXPECT_NE(unpaid.find("2.00 (not paid out within the economic life: the report&apos;s L + 1)"), std::string::npos);
  // The year's present value at 10 % ends at the NPV10 of the summary.
  CsvTable years = parse_csv_table(read_file(dir / "u/cashflow.csv"));
  // Ends up with the cell of the last year within the life, as each such row overwrites the one
  // before. It is compared as text with the summary's NPV10, so both tables must arrive at the
  // same float and not merely at a close one. With no year in the life it would stay empty and the
  // comparison would fail.
  std::string last;
  for (auto& y : years.rows)
    if (y["within_economic_life"] == "true") last = y["cum_pv10_after_tax_cash_flow_nominal_mid_mmusd"];
  EXPECT_EQ(last, u["npv10_nominal_mid_mmusd"]);
  // The NPV profile draws its standard curve with the timing asked for, in
  // the SVG file and on the page; no IRR is named.
  for (const std::string& text : {read_file(dir / "us/case1-npv.svg"), unpaid}) {
    // The timing has to reach two outputs, the SVG file and the chart on the page, so the same
    // texts are looked for in both. The code in brackets is the one the summary has in
    // irr_nominal_code.
    EXPECT_NE(text.find("standard NPV: nominal rate r, mid-year, startup cost at time 0"), std::string::npos);
    EXPECT_NE(text.find("No IRR (never_positive)"), std::string::npos);
  }
}

}  // namespace
}  // namespace pyrald
