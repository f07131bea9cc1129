/*
 * Makes the HTML of the two studies, the sensitivity sweep and the Monte Carlo run, from results
 * already computed. For a sweep, write_sweep_html drives the whole page: it opens it, adds a
 * summary row and a section per case, and closes it with totals counted on the way. For a Monte
 * Carlo run the functions return the headings, a row, a section and the line of totals as strings
 * for a caller to place. Rows and sections meet through the case-N ids, and the functions that
 * give headings and cells must keep the same columns in the same order.
 */
#include "export/html_study.h"

#include <cmath>

#include "export/case_columns.h"
#include "export/html_page.h"
#include "export/html_study_page.h"
#include "export/html_summary.h"
#include "export/measure_columns.h"
#include "export/monte_carlo_charts.h"
#include "export/sweep_charts.h"

namespace pyrald {
namespace {

std::string td(const std::string& s) { return "<td class=\"n\">" + html_text(s) + "</td>"; }
std::string code_td(const std::string& s) { return "<td class=\"code\">" + html_text(s) + "</td>"; }

// The target is the id that the sweep and Monte Carlo sections give themselves; a change of its
// form must be made in all three places.
std::string case_link(long n) {
  const std::string s = std::to_string(n);
  return "<a href=\"#case-" + s + "\">" + s + "</a>";
}

std::string case_heading(long n, const std::string& title) {
  return "<h2>Case " + std::to_string(n) + ": " + html_text(title) + "</h2>\n";
}

// --- sweep ---

constexpr int kOutcomeCells = 10;

// The order is that of outcome_cells, and kOutcomeCells is their number; a new column changes all
// three.
std::vector<std::string> outcome_headings(FlowTiming t) {
  return {"oil recovery, fraction",
          std::string("NPV10 (nominal, ") + (t == FlowTiming::end ? "end of year" : "mid-year") + "), MM$",
          "IRR (nominal), percent",
          "payout discounted at 10 %, years",
          "economic life, years",
          "cum. after-tax cash flow, MM$",
          "report: mean DCF, MM$",
          "report: rate of return, percent",
          "report: payout, years",
          "report: investment efficiency"};
}

// The figures of a run as the sweep.csv row has them; an outcome code in words.
std::string outcome_cells(const SweepOutcome& o, FlowTiming t) {
  // The recovery is there with or without economics. Without them one cell spans the other 9 of
  // the 10 columns, so the row keeps its width.
  std::string s = td(html_number(o.recovery, 4));
  if (!o.economics) return s + "<td class=\"code\" colspan=\"" + std::to_string(kOutcomeCells - 1) + "\">no economics</td>";
  const StandardOutcome& m = o.measures(t);
  s += std::isfinite(m.npv10) ? td(html_number(m.npv10, 3)) : code_td("none");
  Irr irr;
  // The outcome holds the rate in percent while Irr takes a fraction: 12 becomes 0.12.
  irr.outcome = m.irr_outcome;
  irr.rate = m.irr_pct / 100;
  s += m.irr_outcome == IrrOutcome::rate ? td(html_number(m.irr_pct, 2)) : code_td(html_irr_text(irr));
  s += m.payout_discounted.paid_out ? td(html_number(m.payout_discounted.years, 2)) : code_td("not paid out");
  s += td(html_number(o.economic_life, 0)) + td(html_number(o.cum_atcf, 3)) + td(html_number(o.mean_dcf, 3));
  // An empty code text means that the rate is an ordinary figure; otherwise the words for the code
  // take its place.
  s += rate_of_return_code(o.rate_of_return)[0] ? code_td(html_report_ror_text(o.rate_of_return))
                                                 : td(html_number(o.rate_of_return, 2));
  // The function that words the payout takes the run's scalars, so the three values that decide
  // its code are put into one.
  ResultScalars r;
  r.PAYOUT = o.payout;
  r.DCFAT = o.mean_dcf;
  r.ECLIFE = o.economic_life;
  s += report_payout_code(o.payout, o.mean_dcf, o.economic_life).empty() ? td(html_number(o.payout, 2))
                                                                         : code_td(html_report_payout_text(r));
  return s + td(html_number(o.investment_efficiency, 2));
}

// An input's value to four decimals without the zeros that end them: 500, 21.3192.
std::string input_value(float v) {
  std::string s = html_number(v, 4);
  // Without a decimal point the zeros would belong to the number itself: "500" would be cut to
  // "5".
  if (s.find('.') == std::string::npos) return s;
  while (s.back() == '0') s.pop_back();
  // The loop stops at the point at the latest: "500.0000" becomes "500." and then "500", while
  // 21.3192 loses nothing.
  if (s.back() == '.') s.pop_back();
  return s;
}

// The first row is the base run, with the input as it was read and as it was used; the varied runs
// follow in their stored order. A value that was not read or not used leaves an empty cell, so the
// outcomes stay under their headings.
std::string series_table(const SweepCase& c, const SweepSeries& s, FlowTiming t) {
  std::vector<std::string> h = {"run", "value", "value used"};
  for (std::string& x : outcome_headings(t)) h.push_back(std::move(x));
  std::string table = html_table_start("sweep", h);
  table += "<tr class=\"base\"><td>base</td>" + (s.was_read ? td(input_value(s.as_read)) : td("")) +
           (s.was_used ? td(input_value(s.used)) : td("")) + outcome_cells(c.base, t) + "</tr>\n";
  for (const SweepRun& r : s.runs)
    table += "<tr><td>varied</td>" + td(input_value(r.value)) + (r.has_used ? td(input_value(r.value_used)) : td("")) +
             outcome_cells(r.outcome, t) + "</tr>\n";
  table += kHtmlTableEnd;
  // An input without effect keeps its rows in the table; the note tells why the charts do not show
  // it.
  if (!s.no_effect.empty())
    table += "<p class=\"sub\">" + html_text(s.label + " has no effect (" + s.no_effect + "); the charts leave it out.") +
             "</p>\n";
  return table;
}

// Gives the case, its title, the inputs' labels joined by commas and the base run's outcomes, in
// the order of the headings made in write_sweep_html.
std::string sweep_row(const SweepCase& c, FlowTiming t) {
  std::string inputs;
  for (const SweepSeries& s : c.inputs) {
    if (!inputs.empty()) inputs += ", ";
    inputs += s.label;
  }
  return "<tr><td class=\"n\">" + case_link(c.number) + "</td><td>" + html_text(c.title) + "</td><td>" +
         html_text(inputs) + "</td>" + outcome_cells(c.base, t) + "</tr>\n";
}

// --- Monte Carlo ---

int decimals_of(const std::string& name) {
  // The decimals follow from the end of the outcome's name: 4 for "_frac", 2 for "_pct" and "_yr".
  // A name that fits no rule gets 3, so a new outcome needs a fitting ending or a rule here.
  if (name.ends_with("_frac")) return 4;
  if (name.ends_with("_pct") || name.ends_with("_yr") || name == "investment_efficiency") return 2;
  return 3;
}

std::string share(long long n, long long of) {
  // A percentage to one decimal: 25 of 200 gives "12.5". With nothing to count from the cell stays
  // empty, which also avoids a division by zero.
  return of > 0 ? html_number(100.0 * static_cast<double>(n) / static_cast<double>(of), 1) : "";
}

}  // namespace

std::string sweep_html_section(const SweepCase& c, FlowTiming t) {
  std::string s = "<section class=\"study\" id=\"case-" + std::to_string(c.number) + "\">\n" +
                  case_heading(c.number, c.title);
  for (const SweepSeries& in : c.inputs) {
    const std::string heading = in.label + ": " + std::to_string(in.runs.size()) + " runs";
    s += html_kept("h3", heading, series_table(c, in, t));
  }
  // The charts depend on the base run's economics; the tables above are written either way, with
  // "no economics" in the rows concerned.
  if (c.base.economics) {
    s += "<div class=\"figures\">\n" +
         html_kept("h3", "Spider chart", html_figure(sweep_spider_svg(c), "Spider chart of case " + std::to_string(c.number))) +
         html_kept("h3", "Tornado chart",
                   html_figure(sweep_tornado_svg(c), "Tornado chart of case " + std::to_string(c.number))) +
         "</div>\n";
  } else {
    s += "<p class=\"sub\">The case has no economics: no charts.</p>\n";
  }
  return s + "</section>\n";
}

void write_sweep_html(OutputFiles& files, const std::string& dir, const std::string& deck,
                      const SweepResults& results, FlowTiming t) {
  std::vector<std::string> h = {"case", "title", "varied inputs"};
  for (std::string& x : outcome_headings(t)) h.push_back("base: " + x);
  HtmlStudyPage page(files, dir, deck, "Sensitivity sweep", h);
  // Counts the varied runs alone: one case with two inputs of five runs each gives 10, and its
  // base run is not among them.
  long runs = 0;
  for (const SweepCase& c : results.cases) {
    for (const SweepSeries& s : c.inputs) runs += static_cast<long>(s.runs.size());
    page.add_case(sweep_row(c, t), sweep_html_section(c, t));
  }
  const std::size_t n = results.cases.size();
  page.close("Deck " + deck + ": " + std::to_string(n) + " case" + (n == 1 ? "" : "s") + ", " + std::to_string(runs) +
                 " varied run" + (runs == 1 ? "" : "s") + " beside each case's base run.",
             "<p class=\"sub\">The base run is the deck as it stands; each case's section has a table per varied "
             "input (the rows of sweep.csv) and its charts.</p>\n");
}

// Ten headings, in the order in which monte_carlo_html_row writes its cells.
std::vector<std::string> monte_carlo_html_headings(FlowTiming t) {
  return {"case", "title", "samples", "mean DCF: mean, MM$", "mean DCF: P90, MM$", "mean DCF: P50, MM$",
          "mean DCF: P10, MM$", "chance of a mean DCF below 0, percent",
          std::string("NPV10 (nominal, ") + (t == FlowTiming::end ? "end of year" : "mid-year") + "): P50, MM$",
          "report's mean DCF of the deck, MM$"};
}

std::string monte_carlo_html_row(const MonteCarloCase& c, const MonteCarloCaseSummary& s,
                                 const std::vector<MonteCarloOutcome>& outcomes) {
  const OutcomeSummary& dcf = s.outcomes.at(kMonteCarloDcf);
  // The NPV10 outcome is looked up by the start of its name, as the rest of the name may differ.
  // Its index serves s.outcomes too, because the two lists run side by side.
  std::size_t npv = 0;
  for (std::size_t i = 0; i < outcomes.size(); ++i)
    if (outcomes[i].name.starts_with("npv10_")) npv = i;
  return "<tr><td class=\"n\">" + case_link(c.number) + "</td><td>" + html_text(c.title) + "</td>" +
         td(html_number(static_cast<double>(s.samples), 0)) + td(html_number(dcf.mean, 3)) +
         td(html_number(dcf.p90, 3)) + td(html_number(dcf.p50, 3)) + td(html_number(dcf.p10, 3)) +
         td(share(s.negative_dcf, s.samples)) + td(html_number(s.outcomes.at(npv).p50, 3)) +
         td(html_number(c.base.mean_dcf, 3)) + "</tr>\n";
}

std::string monte_carlo_html_section(const MonteCarloCase& c, const MonteCarloCaseSummary& s,
                                     const std::vector<MonteCarloOutcome>& outcomes) {
  std::string t = html_table_start("outcomes", {"outcome", "samples with a figure", "mean", "standard deviation",
                                                "P90", "P50", "P10", "least", "greatest", "below 0, percent"});
  std::string codes;
  // The code counts of all the outcomes lie in one list, one after another. With outcomes of 2, 0
  // and 3 codes, the first has slots 0 and 1, the second none and the third slots 2 to 4.
  std::size_t slot = 0;
  for (std::size_t i = 0; i < outcomes.size() && i < s.outcomes.size(); ++i) {
    const MonteCarloOutcome& o = outcomes[i];
    const OutcomeSummary& m = s.outcomes[i];
    const int d = decimals_of(o.name);
    t += "<tr><td>" + html_text(o.name) + "</td>" + td(html_number(static_cast<double>(m.valued), 0));
    // A standard deviation needs at least two values, so a single one leaves that cell empty. With
    // no value one cell spans the seven columns from the mean to the greatest.
    if (m.valued > 0)
      t += td(html_number(m.mean, d)) + td(m.valued > 1 ? html_number(m.sd, d) : "") + td(html_number(m.p90, d)) +
           td(html_number(m.p50, d)) + td(html_number(m.p10, d)) + td(html_number(m.min, d)) + td(html_number(m.max, d));
    else
      t += "<td class=\"code\" colspan=\"7\">no sample has a figure</td>";
    // The share below 0 is taken of the samples that have a figure, while the shares of the codes
    // below are taken of all the samples.
    t += td(o.chance_of_negative && i < s.negatives.size() ? share(s.negatives[i], m.valued) : "") + "</tr>\n";
    for (std::string_view code : o.code_texts) {
      const long long n = slot < s.code_counts.size() ? s.code_counts[slot] : 0;
      // Moves on before the count is tested: a code that never occurred still has its slot, and
      // skipping it would give the later codes the wrong counts.
      ++slot;
      if (n > 0)
        codes += "<li>" + html_text(o.name) + " " + html_text(code) + ": " + html_number(static_cast<double>(n), 0) +
                 " samples (" + share(n, s.samples) + " %)</li>";
    }
  }
  t += kHtmlTableEnd;
  t += "<p class=\"sub\">P90 is exceeded by 90 % of the samples with a figure, P10 by 10 %. Samples whose outcome "
       "is a code rather than a figure are counted apart";
  // The sentence begun above ends here, either with "none here" or with the list of the codes that
  // occurred.
  t += codes.empty() ? ": none here.</p>\n" : ":</p>\n<ul class=\"codes\">" + codes + "</ul>\n";
  const std::string n = std::to_string(c.number);
  std::string sec = "<section class=\"study\" id=\"case-" + n + "\">\n" + case_heading(c.number, c.title);
  sec += html_kept("h3", "Outcomes over " + html_number(static_cast<double>(s.samples), 0) + " samples", t);
  sec += "<div class=\"figures\">\n" +
         html_kept("h3", "S-curve of the mean DCF", html_figure(dcf_scurve_svg(c, s.dcf), "S-curve of case " + n)) +
         html_kept("h3", "Histogram of the mean DCF",
                   html_figure(dcf_histogram_svg(c, s.dcf), "Histogram of case " + n)) +
         "</div>\n";
  return sec + "</section>\n";
}

// For one case and 1000 samples: "1 case with economics, 1,000 samples in all."
std::string monte_carlo_html_sub(long cases, long long samples) {
  return std::to_string(cases) + " case" + (cases == 1 ? "" : "s") + " with economics, " +
         html_number(static_cast<double>(samples), 0) + " samples in all.";
}

}  // namespace pyrald
