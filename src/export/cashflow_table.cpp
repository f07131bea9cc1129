/*
 * Builds the yearly cash-flow table of a case as CSV: one function gives the header, the other
 * writes a row per project year. Both walk the same kColumns list, so a column's name, unit and
 * value source sit in one entry and cannot drift apart. The columns before and after that list are
 * written by hand in each function and must be kept in the same order in both. The closing
 * measures come from discount factors computed once per case, and a running present value carried
 * from row to row.
 */
#include "export/cashflow_table.h"

#include <algorithm>

#include <cmath>

#include "export/year_columns.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

struct YearColumn {
  ColumnDecl column;
  YearValue value;
  // Left out of an entry, this stays false and the column is filled in every project year, also
  // those after the economic life.
  bool within_life_only = false;  // carried by the discounting pass only
};

// The records keep the analysis's units (volumes in units, the oil price in
// MM$ per barrel); the table gives the report's, by the report's operations.
float thousandth(float v) { return static_cast<float>((ext)v / 1000.0f); }
// 0.00003 MM$ per barrel becomes 30 dollars. The product is formed in ext and rounded to float
// once, by the outer cast.
float in_dollars(float v) { return static_cast<float>((ext)v * 1000000.0f); }

// The argument is pasted in as a member name, so an entry naming a field the record lacks does not
// compile. k counts from 0: project year 1 is k = 0.
#define CF(field) [](const RunState& st, int k) { return st.er.c.field[k]; }
#define PS(field) [](const RunState& st, int k) { return st.er.p.field[k]; }

// The rows of the report's yearly tables, in their order, then its table of
// cumulative cash flows.
const YearColumn kColumns[] = {
    {{"gross_oil_prod", Unit::mbbl}, [](const RunState& st, int k) { return thousandth(st.er.p.OILPRD[k]); }},
    {{"waste_gas_prod", Unit::mmscf}, [](const RunState& st, int k) { return thousandth(st.econ.y.PGAS[k]); }},
    {{"water_prod", Unit::mbbl}, [](const RunState& st, int k) { return thousandth(st.er.p.WATPRD[k]); }},
    {{"air_inj", Unit::mmscf}, [](const RunState& st, int k) { return thousandth(st.er.p.AIRINJ[k]); }},
    {{"oil_rate", Unit::bbl_d}, CF(OILDAY)},
    {{"waste_gas_rate", Unit::mscf_d}, CF(GASDAY)},
    {{"water_rate", Unit::bbl_d}, CF(WTRDAY)},
    {{"air_inj_rate", Unit::mscf_d}, CF(AIRDAY)},
    {{"net_oil_sold", Unit::mbbl}, CF(NETOIL)},
    {{"oil_price", Unit::usd_bbl}, [](const RunState& st, int k) { return in_dollars(st.er.p.OILPRC[k]); }},
    {{"gross_oil_sales_mmusd"}, CF(OILSAL)},
    {{"royalty_mmusd"}, CF(ROYLTY)},
    {{"net_sales_mmusd"}, CF(NETSAL)},
    {{"severance_tax_mmusd"}, CF(SEVTAX)},
    {{"fixed_operating_cost_mmusd"}, CF(FIXCST)},
    {{"variable_operating_cost_mmusd"}, CF(VARCST)},
    {{"electric_driver_cost_mmusd"}, CF(DRVCST)},
    {{"compr_maint_labor_cost_mmusd"}, CF(CMPCST)},
    {{"technician_instr_cost_mmusd"}, CF(TECCST)},
    {{"well_workover_cost_mmusd"}, PS(WOVCST)},
    {{"water_treating_cost_mmusd"}, CF(WTRCST)},
    {{"water_disposal_cost_mmusd"}, CF(DSPCST)},
    {{"overhead_mmusd"}, CF(OVHCST)},
    {{"total_operating_cost_mmusd"}, CF(TOTOPC)},
    {{"net_operating_income_mmusd"}, CF(NETOPI)},
    {{"cum_net_operating_income_mmusd"}, CF(CUMNOI)},
    {{"working_capital_mmusd"}, CF(WRKCAP)},
    {{"tangible_capital_mmusd"}, PS(TANCAP)},
    {{"intangible_capital_mmusd"}, PS(INTCAP)},
    {{"debt_interest_mmusd"}, PS(DBTINT)},
    {{"net_borrowing_mmusd"}, PS(BORROW)},
    {{"principal_repayment_mmusd"}, PS(PRNPAY)},
    {{"unamortized_loan_mmusd"}, PS(UNAMRT)},
    {{"cum_cash_flow_before_tax_mmusd"}, CF(CUMBTC)},
    {{"windfall_base_price", Unit::usd_bbl}, [](const RunState& st, int k) { return st.econ.y.WPTBY[k]; }},
    {{"windfall_price_diff", Unit::usd_bbl}, CF(WPTDIF)},
    {{"net_income_limit_price", Unit::usd_bbl}, CF(NILPRC)},
    {{"windfall_excise_tax_mmusd"}, CF(WPTAX)},
    {{"state_income_tax_mmusd"}, CF(STATAX)},
    {{"intangibles_and_depreciation_mmusd"}, CF(INTDEP)},
    {{"investment_tax_credit_mmusd"}, CF(TAXCRD)},
    {{"net_taxable_income_mmusd"}, CF(TAXINC)},
    {{"federal_income_tax_mmusd"}, CF(FEDTAX)},
    {{"after_tax_cash_flow_mmusd"}, CF(ATCF)},
    {{"cum_cash_flow_after_tax_mmusd"}, CF(CUMATC)},
    {{"present_value_factor"}, CF(PVFACT), true},
    {{"cum_cash_flow_before_tax_constant_mmusd"}, CF(CUMBTK), true},
    {{"cum_cash_flow_before_tax_discounted_mmusd"}, CF(CUMBTD), true},
    {{"cum_cash_flow_after_tax_constant_mmusd"}, CF(CUMATK), true},
    {{"cum_cash_flow_after_tax_discounted_mmusd"}, CF(CUMATD), true},
};

#undef CF
#undef PS

}  // namespace

// The year's part of the standard measures, six decimals of MM$ (the
// factor nine).
constexpr int kFactorDecimals = 9;

std::vector<std::string> cashflow_csv_header(const MeasureSettings& s, UnitSystem u) {
  std::vector<std::string> h = csv_header({"year", "calendar_year", "within_economic_life"}, kColumns, u);
  // The timing is part of the three names below, so tables made with different timings cannot be
  // mistaken for each other.
  const std::string t(timing_name(s.timing));
  // The 10 here and in pv10 is fixed text, while the rows take their rate from kHeadlineRatePct:
  // change them together.
  h.push_back("discount_factor_10_nominal_" + t);
  h.push_back("after_tax_cash_flow_real_" + t + "_mmusd");
  h.push_back("cum_pv10_after_tax_cash_flow_nominal_" + t + "_mmusd");
  return h;
}

void write_cashflow_rows(CsvFile& f, const CaseIdentity& id, const RunState& st, const MeasureSettings& s,
                         UnitSystem u) {
  // A case without economics adds no row at all, not a row of empty fields.
  if (!id.economics) return;
  const int years = clamp_years(st.econ.s.NPRJYR);
  const int life = clamp_years(st.econ.s.NYRS);  // the economic life after the analysis
  // Starts below zero by the startup cost, which is not discounted. With a cost of 2, a first flow
  // of 1 and a factor of 0.9, year 1 shows -2 + 0.9 = -1.1.
  double cum_pv = -static_cast<double>(startup_cost_mm(st.econ.s));
  // A negative life would turn into a huge size in the cast, hence the floor at 0.
  const auto n = static_cast<std::size_t>(std::max(life, 0));
  const std::vector<double> headline = discount_factors(kHeadlineRatePct / 100, n, s.timing);
  // Inflation takes the place of the discount rate here, so the factors bring a flow back to
  // dollars of time 0.
  const std::vector<double> deflator = discount_factors(st.econ.s.FINFL, n, s.timing);
  for (int k = 0; k < years; ++k) {
    // With a life of 3, k = 0 to 2 pass, which are years 1 to 3.
    const bool within_life = k < life;
    write_year_columns(f, id, st, k);
    f.text(true_false(within_life));
    for (const YearColumn& c : kColumns) {
      if (c.within_life_only && !within_life)
        f.empty();
      else
        f.real(value_in(u, c.column.unit, c.value(st, k)));
    }
    // This test also keeps k inside the two factor vectors, which are made for the years of the
    // life only.
    if (within_life) {
      const double atcf = st.er.c.ATCF[k];
      const double factor = headline[static_cast<std::size_t>(k)];
      // The sum is carried in double and unrounded; only the printed figure is cut to its
      // decimals, so rounding does not build up over the years.
      cum_pv += atcf * factor;
      f.fixed(factor, kFactorDecimals);
      f.fixed(atcf * deflator[static_cast<std::size_t>(k)], kMoneyDecimals);
      f.fixed(cum_pv, kMoneyDecimals);
    } else {
      // One empty field for each of the three measures, so that rows past the life keep the
      // header's width.
      f.empty();
      f.empty();
      f.empty();
    }
    f.end_row();
  }
}

}  // namespace pyrald
