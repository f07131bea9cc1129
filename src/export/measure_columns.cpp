/*
 * Names the CSV columns of the decision measures and of the report's figures, and writes their
 * cells. Functions that return names are paired with functions that write cells, and only position
 * ties the two together: a writer must put out as many cells as there are names, in the same
 * order, also when there are no results. A change to one side of a pair needs the same change to
 * the other.
 */
#include "export/measure_columns.h"

#include <cmath>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// A rate of 10 percent, nominal and with timing end, gives npv10_nominal_end_mmusd.
std::string npv_name(double pct, std::string_view kind, FlowTiming t) {
  return "npv" + rate_label(pct) + "_" + std::string(kind) + "_" + std::string(timing_name(t)) + "_mmusd";
}

// Writes two cells whatever the outcome, the rate as a percentage and then its code.
void write_irr(CsvFile& f, const Irr& irr) {
  if (irr.outcome == IrrOutcome::rate)
    f.fixed(irr.rate * 100, kPercentDecimals);
  else
    f.empty();
  f.text(irr_code(irr.outcome));
}

// Of the two cells exactly one is filled: the years, or the code when there is no payout.
void write_payout(CsvFile& f, const Payout& p) {
  if (p.paid_out)
    f.fixed(p.years, kYearDecimals);
  else
    f.empty();
  f.text(p.paid_out ? "" : kNotPaidOut);
}

}  // namespace

std::vector<std::string> measure_column_names(const MeasureSettings& s) {
  const std::string t(timing_name(s.timing));
  std::vector<std::string> h = {"measures_timing", "startup_cost_mmusd", "inflation_rate_frac"};
  // Two rates give four columns, both nominal ones before the real ones.
  const std::vector<double> rates = npv_column_rates(s);
  for (double r : rates) h.push_back(npv_name(r, "nominal", s.timing));
  for (double r : rates) h.push_back(npv_name(r, "real", s.timing));
  for (const char* n : {"irr_nominal_pct", "irr_nominal_code", "irr_real_pct", "irr_real_code",
                        "cash_flow_sign_changes", "irr_multiple_roots"})
    h.push_back(n);
  h.push_back("profitability_index_10_nominal_" + t);
  h.push_back("profitability_index_code");
  h.push_back("payout_undiscounted_yr");
  h.push_back("payout_undiscounted_code");
  h.push_back("payout_discounted_10_nominal_" + t + "_yr");
  h.push_back("payout_discounted_code");
  return h;
}

void write_measure_cells(CsvFile& f, const MeasureSettings& s, const StandardMeasures* m, const EconData* ed) {
  if (!m || !ed) {
    // The number of blanks is taken from the names because it varies with the number of rates in
    // the settings.
    for (std::size_t k = measure_column_names(s).size(); k-- > 0;) f.empty();
    return;
  }
  f.text(timing_name(m->timing));
  f.real(startup_cost_mm(ed->s));
  f.real(ed->s.FINFL);
  // m must hold one value per rate of s, in that order; otherwise every later cell of the row
  // shifts.
  for (double v : m->npv_nominal) f.fixed(v, kMoneyDecimals);
  for (double v : m->npv_real) f.fixed(v, kMoneyDecimals);
  write_irr(f, m->irr_nominal);
  write_irr(f, m->irr_real);
  f.integer(m->sign_changes);
  f.text(m->irr_nominal.multiple_roots ? "true" : "false");
  if (m->has_profitability_index)
    f.fixed(m->profitability_index, kRatioDecimals);
  else
    f.empty();
  f.text(m->has_profitability_index ? "" : kNoCapital);
  write_payout(f, m->payout_undiscounted);
  write_payout(f, m->payout_discounted);
}

std::string_view report_rate_of_return_code(float ror) {
  if (ror == 999.0f) return "above_1000_pct_capped";
  if (ror == 1000.0f || ror == 0.0f) return "no_rate_of_return";
  if (ror == -1.0f) return "not_converged";
  return "";
}

// The sign of mean_dcf tells the code from a true payout of the same size: with a life of 20, a
// payout of 21 is a code only when mean_dcf is not above 0. The negated test also takes in a NaN.
std::string_view report_payout_code(float payout, float mean_dcf, float economic_life) {
  if (payout == 999.99f || std::isnan(payout)) return kNotPaidOut;
  // L + 1 comes out exactly: L - c / (0 - c) with L the economic life.
  if (!(mean_dcf > 0) && payout == static_cast<float>((ext)economic_life + 1)) return kNotPaidOut;
  return "";
}

std::vector<std::string> headline_column_names(FlowTiming t) {
  const std::string n(timing_name(t));
  return {npv_name(kHeadlineRatePct, "nominal", t), "irr_nominal_pct", "irr_nominal_code",
          "payout_discounted_10_nominal_" + n + "_yr", "payout_discounted_code"};
}

void write_headline_cells(CsvFile& f, const SweepOutcome* o, FlowTiming t) {
  if (!o || !o->economics) {
    // Five blanks, one for each name of headline_column_names.
    for (int k = 0; k < 5; ++k) f.empty();
    return;
  }
  const StandardOutcome& m = o->measures(t);
  f.fixed(m.npv10, kMoneyDecimals);
  // The outcome holds the rate in percent and write_irr expects a fraction: 12.5 becomes 0.125
  // here and is multiplied back there.
  Irr irr;
  irr.outcome = m.irr_outcome;
  irr.rate = m.irr_pct / 100;
  write_irr(f, irr);
  write_payout(f, m.payout_discounted);
}

// Fills the columns of report_column_names from a study's run, as write_report_cells does from
// full results; the two must stay in step.
void write_report_outcome_cells(CsvFile& f, const SweepOutcome* o) {
  if (!o || !o->economics) {
    for (int k = 0; k < 5; ++k) f.empty();
    return;
  }
  f.real(o->mean_dcf);
  // A named code empties the figure's cell, so a reader of the table cannot average 999 or -1 as
  // if it were a rate.
  const std::string_view ror = report_rate_of_return_code(o->rate_of_return);
  if (ror.empty())
    f.real(o->rate_of_return);
  else
    f.empty();
  f.text(ror);
  const std::string_view pay = report_payout_code(o->payout, o->mean_dcf, o->economic_life);
  if (pay.empty())
    f.real(o->payout);
  else
    f.empty();
  f.text(pay);
}

std::vector<std::string> report_column_names() {
  return {"report_mean_dcf_mmusd", "report_rate_of_return_pct", "report_rate_of_return_code", "report_payout_yr",
          "report_payout_code"};
}

// Null er stands for a case without results and still takes up its five cells.
void write_report_cells(CsvFile& f, const EconResults* er) {
  if (!er) {
    for (int k = 0; k < 5; ++k) f.empty();
    return;
  }
  f.real(er->r.DCFAT);
  const std::string_view ror = report_rate_of_return_code(er->r.RORPCT);
  if (ror.empty())
    f.real(er->r.RORPCT);
  else
    f.empty();
  f.text(ror);
  const std::string_view pay = report_payout_code(er->r.PAYOUT, er->r.DCFAT, er->r.ECLIFE);
  if (pay.empty())
    f.real(er->r.PAYOUT);
  else
    f.empty();
  f.text(pay);
}

}  // namespace pyrald
