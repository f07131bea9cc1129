/*
 * Builds the header and the single row of a case in a wide table, driven by lists that pair a
 * column's name and unit with a function reading the run state. Header and row go through the
 * lists in the same order: status cells, pattern figures, economic figures, present values at
 * fixed rates, then measure and report cells. A cell without a figure is still written, empty,
 * because leaving it out would shift all that follow. Both functions need the same measure
 * settings and unit system for their columns to agree.
 */
#include "export/summary_table.h"

#include <cstring>
#include <string>

#include "econ_analysis/npv_profile.h"
#include "econ_analysis/profitability.h"
#include "export/case_columns.h"
#include "export/measure_columns.h"
#include "io/blanks.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// The pattern summary of the pattern report, in its order.
struct PatternColumn {
  ColumnDecl column;
  float (*value)(const RunState&);
  // An entry counts as computed unless it says false. Inputs remain meaningful in an incomplete
  // case, so their cells are filled even then.
  bool computed = true;  // a figure of the pattern run; false: an input the report echoes
};

// A lambda without captures converts to the plain function pointer in value; one that captured
// something would not compile here.
#define PAT(field) [](const RunState& st) { return st.pat.field; }
#define RES(field) [](const RunState& st) { return st.res.field; }

const PatternColumn kPatternColumns[] = {
    {{"injection_pressure", Unit::psia}, PAT(PINJ)},
    {{"air_inj_rate", Unit::mscf_d}, PAT(AIRRAT)},
    {{"air_requirement", Unit::mscf_ft3}, PAT(AIRREQ)},
    {{"air_fuel_ratio", Unit::mscf_stb}, PAT(AFRAT)},
    {{"water_air_ratio", Unit::stb_mscf}, RES(WAR), false},
    {{"max_volume_swept_frac"}, RES(EVMAX), false},
    {{"discharge_pressure", Unit::psia}, PAT(PDISCH)},
    {{"compressor", Unit::hp}, PAT(HPCOMP)},
    {{"ooip_burn_zone", Unit::mstb}, PAT(OOIPBZ)},
    {{"pattern_area", Unit::acres}, PAT(PATARE)},
    {{"oil_recovery_frac"}, [](const RunState& st) { return final_recovery(st.sched, st.cc.NPTS); }},
    {{"patterns_in_area"}, PAT(NPATS)},
};

#undef PAT
#undef RES

// The production summary, the undiscounted totals, the mean results and the
// project profitability of the economic reports, in their order.
struct EconColumn {
  ColumnDecl column;
  // Takes the measures besides the state, because some columns are stored results and others are
  // derived from them once per row.
  float (*value)(const RunState&, const ProfitabilityMeasures&);
  // The column that names an outcome code printed in place of the figure.
  const char* (*code)(float) = nullptr;
  // Must be set together with code: the header adds a column of this name whenever code is set,
  // and the row adds its cell on the same test.
  std::string_view code_name = {};
};

#define R(field) [](const RunState& st, const ProfitabilityMeasures&) { return st.er.r.field; }
#define FIG(field) [](const RunState&, const ProfitabilityMeasures& f) { return f.field; }

const EconColumn kEconColumns[] = {
    {{"economic_life_yr"}, R(ECLIFE)},
    {{"cum_oil_prod", Unit::mbbl}, R(TOTOIL)},
    {{"cum_air_oil_ratio", Unit::mscf_bbl}, R(PRJAOR)},
    {{"cum_net_oil_sold", Unit::mbbl}, R(TNETOL)},
    {{"pv_net_oil_sold", Unit::mbbl}, R(PVNOIL)},
    {{"total_gross_sales_mmusd"}, R(TGRSAL)},
    {{"total_net_sales_mmusd"}, R(TNETSL)},
    {{"total_severance_tax_mmusd"}, R(TSEVTX)},
    {{"total_fixed_operating_cost_mmusd"}, R(TFIXC)},
    {{"total_variable_operating_cost_mmusd"}, R(TVARC)},
    {{"total_electric_driver_cost_mmusd"}, R(TDRVC)},
    {{"total_compr_maint_labor_cost_mmusd"}, R(TCMPC)},
    {{"total_technician_instr_cost_mmusd"}, R(TTECC)},
    {{"total_well_workover_cost_mmusd"}, R(TWOVC)},
    {{"total_water_treating_cost_mmusd"}, R(TWTRC)},
    {{"total_water_disposal_cost_mmusd"}, R(TDSPC)},
    {{"total_overhead_mmusd"}, R(TOVRH)},
    {{"total_operating_cost_mmusd"}, FIG(total_operating_cost)},
    {{"total_working_capital_mmusd"}, R(TWRKC)},
    {{"total_tangible_capital_mmusd"}, R(TTANC)},
    {{"total_intangible_capital_mmusd"}, R(TINTC)},
    {{"total_capital_investment_mmusd"}, FIG(total_capital_investment)},
    {{"total_debt_interest_mmusd"}, R(TDBINT)},
    {{"total_project_expense_mmusd"}, FIG(total_project_expense)},
    {{"total_cash_flow_before_tax_mmusd"}, R(TBTCF)},
    {{"total_windfall_excise_tax_mmusd"}, R(TWPTAX)},
    {{"total_state_income_tax_mmusd"}, R(TSTTAX)},
    {{"total_federal_income_tax_mmusd"}, R(TFDTAX)},
    {{"total_after_tax_profit_mmusd"}, R(TATCF)},
    {{"total_loan_mmusd"}, R(TBORRW)},
    {{"pv_gross_sales_mmusd"}, R(PVGRSS)},
    {{"pv_net_sales_mmusd"}, R(PVNETS)},
    {{"pv_severance_tax_mmusd"}, R(PVSEVT)},
    {{"pv_fixed_operating_cost_mmusd"}, R(PVFIXC)},
    {{"pv_variable_operating_cost_mmusd"}, R(PVVARC)},
    {{"pv_electric_driver_cost_mmusd"}, R(PVDRVC)},
    {{"pv_compr_maint_labor_cost_mmusd"}, R(PVCMPC)},
    {{"pv_technician_instr_cost_mmusd"}, R(PVTECC)},
    {{"pv_well_workover_cost_mmusd"}, R(PVWOVC)},
    {{"pv_water_treating_cost_mmusd"}, R(PVWTRC)},
    {{"pv_water_disposal_cost_mmusd"}, R(PVDSPC)},
    {{"pv_overhead_mmusd"}, R(PVOVRH)},
    {{"pv_operating_cost_mmusd"}, FIG(pv_operating_cost)},
    {{"pv_working_capital_mmusd"}, R(PVWRKC)},
    {{"pv_tangible_capital_mmusd"}, R(PVTANC)},
    {{"pv_intangible_capital_mmusd"}, R(PVINTC)},
    {{"pv_capital_investment_mmusd"}, FIG(pv_capital_investment)},
    {{"pv_interest_expense_mmusd"}, R(PVDINT)},
    {{"pv_project_expense_mmusd"}, FIG(pv_project_expense)},
    {{"pv_loan_principal_repayment_mmusd"}, R(PVPRIN)},
    {{"disc_cost_per_disc_net_oil", Unit::usd_bbl}, FIG(cost_per_disc_net_bbl)},
    {{"dcf_before_tax_mmusd"}, R(DCFBT)},
    {{"discount_rate_pct"},
     [](const RunState& st, const ProfitabilityMeasures&) {
       // The stored rate is a fraction, so 0.15 becomes 15. The product is formed in ext and
       // rounded to float once.
       return static_cast<float>((ext)st.econ.s.DISCNT * 100);
     }},
    {{"dcf_90_pct_confidence_mmusd"}, FIG(confidence_90)},
    {{"mean_dcf_mmusd"}, R(DCFAT)},
    {{"dcf_10_pct_confidence_mmusd"}, FIG(confidence_10)},
    {{"dcf_std_dev_mmusd"}, R(DCFSD)},
    {{"payout_yr"}, R(PAYOUT), payout_code, "payout_code"},
    {{"profit_to_investment_ratio"}, FIG(profit_to_investment)},
    {{"profit_to_expense_ratio"}, FIG(profit_to_expense)},
    {{"profit_per_disc_net_oil", Unit::usd_bbl}, FIG(profit_per_disc_net_bbl)},
    {{"investment_efficiency"}, R(INVEFF)},
    {{"rate_of_return_pct"}, R(RORPCT), rate_of_return_code, "rate_of_return_code"},
};

#undef R
#undef FIG

// The mean discounted after-tax cash flow at these discount rates, percent.
constexpr int kNpvRates[] = {0, 5, 10, 15, 20, 25};
// Runs parallel to kNpvRates. The names are written out by hand, so a rate added or moved there
// needs the same change here, or the figures land under the wrong heading.
constexpr std::string_view kNpvColumns[] = {"npv_0_pct_mmusd",  "npv_5_pct_mmusd",  "npv_10_pct_mmusd",
                                            "npv_15_pct_mmusd", "npv_20_pct_mmusd", "npv_25_pct_mmusd"};

// The parameter is a reference to an array of 80, so sizeof gives the full 80 characters and the
// title needs no terminating zero.
std::string trimmed_title(const char (&t)[80]) {
  return std::string(without_trailing_blanks(std::string_view(t, sizeof t)));
}

}  // namespace

std::vector<std::string> summary_csv_header(const MeasureSettings& s, UnitSystem u) {
  std::vector<std::string> h =
      csv_header({"economic_title", "input_complete", "schedule_entries", "economic_results"}, kPatternColumns, u);
  // A column with a code takes two header cells, the figure and then the code: payout_yr is
  // followed at once by payout_code.
  for (const EconColumn& c : kEconColumns) {
    h.push_back(column_name(u, c.column));
    if (c.code) h.emplace_back(c.code_name);
  }
  for (std::string_view n : kNpvColumns) h.emplace_back(n);
  for (std::string& n : measure_column_names(s)) h.push_back(std::move(n));
  for (std::string& n : report_column_names()) h.push_back(std::move(n));
  return h;
}

void write_summary_row(CsvFile& f, const CaseIdentity& id, const RunState& st, const MeasureSettings& s,
                       UnitSystem u) {
  // Zero and negative values of IERR both count as complete. A positive one empties the computed
  // pattern cells but does not suppress the row.
  const bool complete = st.cc.IERR <= 0;
  write_case_columns(f, id);
  if (id.economics)
    f.text(trimmed_title(st.econ.y.ECTITL));
  else
    f.empty();
  f.text(true_false(complete));
  f.integer(st.cc.NPTS);
  f.text(true_false(id.economics));
  // An incomplete case has no pattern figures: the report's zeros are none.
  for (const PatternColumn& c : kPatternColumns) {
    // With IERR = 1 the injection_pressure cell is empty, while water_air_ratio and
    // max_volume_swept_frac are still written.
    if (complete || !c.computed)
      f.real(value_in(u, c.column.unit, c.value(st)));
    else
      f.empty();
  }
  // Derived once and shared by all the columns of the row. Without economics the default object is
  // only a placeholder: the loop below moves on before a column function could read it.
  const ProfitabilityMeasures fig = id.economics ? profitability_measures(st.er.r) : ProfitabilityMeasures{};
  for (const EconColumn& c : kEconColumns) {
    if (!id.economics) {
      f.empty();
      // The second empty cell keeps step with the code column in the header.
      if (c.code) f.empty();
      continue;
    }
    const float v = c.value(st, fig);
    // The code is looked up from the figure as stored, before any unit conversion could change it.
    // A column without a code function gets the empty string and so counts as a plain figure.
    const char* code = c.code ? c.code(v) : "";
    // When payout_code returns a text, payout_yr stays empty and the text goes into the next cell,
    // so a code cannot be taken for a number of years. When it returns an empty string, the figure
    // is written and the code cell holds empty text.
    if (*code)
      f.empty();
    else
      f.real(value_in(u, c.column.unit, v));
    if (c.code) f.text(code);
  }
  // One evaluation per rate, in the order of kNpvColumns. The rate 15 is passed on as 0.15,
  // divided in ext before it is rounded to float.
  for (int r : kNpvRates) {
    if (!id.economics) {
      f.empty();
      continue;
    }
    // As the deck gives a rate: a fraction.
    f.real(npv_at_rate(st.econ, st.er, static_cast<float>((ext)r / 100)));
  }
  if (id.economics) {
    // The settings that shaped the measure names in the header must also be the ones used here,
    // for the calculation as well as for the cells.
    const StandardMeasures m = standard_measures(measure_flows(st.econ, st.er), s);
    write_measure_cells(f, s, &m, &st.econ);
    write_report_cells(f, &st.er);
  } else {
    // Null pointers stand for a case without economics. The settings are still passed, since the
    // measure columns depend on them.
    write_measure_cells(f, s, nullptr, nullptr);
    write_report_cells(f, nullptr);
  }
  f.end_row();
}

}  // namespace pyrald
