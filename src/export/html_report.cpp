/*
 * Turns finished cases into the parts of the run's results page and puts the page together at the
 * end. A case becomes a section of tables and charts and a record of figures, which write_piece
 * appends to two scratch files in the order of its calls. close() then builds the summary and the
 * comparison by reading the figures back, copies the sections after them and ends with the deck
 * and the footer. The constructor opens the three streams, the page among them, and the destructor
 * closes those still open. On the way to close(), a write failure of the page closes it and clears
 * its pointer, so that no stream is closed twice.
 */
#include "export/html_report.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include "econ_analysis/npv_profile.h"
#include "export/case_charts.h"
#include "export/case_columns.h"
#include "export/chart.h"
#include "export/html_figures_file.h"
#include "export/measure_columns.h"
#include "export/svg_plots.h"
#include "io/fatal.h"
#include "io/temporary_file.h"
#include "plot/plot_selection.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRole = "HTML report";
// One text for the file's creation, its readers and its write failures, so that they name it
// alike.
constexpr std::string_view kFigures = "scratch file of the HTML page's figures";

std::string esc(std::string_view s) { return html_text(s); }
std::string num(double v, int decimals) { return html_number(v, decimals); }

// A row of key_table, as plain text: the value is already formatted, and the table escapes the
// three parts. The unit is empty where the value is a bare number or words.
struct Key {
  std::string name, value, unit;
};

// A figure declared in its oilfield unit, shown in the unit system's.
Key measured(std::string name, float oilfield, int decimals, Unit unit, UnitSystem u) {
  // The value is converted before it is rounded, and its label comes from the same unit system, so
  // the decimals count in the unit shown.
  return {std::move(name), num(value_in(u, unit, oilfield), decimals), std::string(unit_label(u, unit))};
}

std::string key_table(std::string_view heading, const std::vector<Key>& keys) {
  std::string t = "<table class=\"keys-table\"><tr><th colspan=\"3\">" + esc(heading) + "</th></tr>\n";
  for (const Key& k : keys)
    t += "<tr><td>" + esc(k.name) + "</td><td class=\"n\">" + esc(k.value) + "</td><td>" + esc(k.unit) +
         "</td></tr>\n";
  return t + "</table>\n";
}

std::string payout_text(const ResultScalars& r) { return html_report_payout_text(r); }
std::string ror_text(float r) { return html_report_ror_text(r); }
std::string irr_text(const Irr& irr) { return html_irr_text(irr); }

// Gives words in place of a figure when there is no payout; the caller then leaves the unit empty,
// so that no "years" follows them.
std::string standard_payout_text(const Payout& p) {
  return p.paid_out ? num(p.years, 2) : "not paid out within the economic life";
}

// The headline: the standard measures, labelled with their convention.
std::string standard_key_table(const RunState& st, FlowTiming timing) {
  // The measures are worked out here from the case's flows, since they depend on the timing asked
  // for. The same timing gives the words in the labels and the heading, which keeps the figures
  // and their convention together.
  MeasureSettings s;
  s.timing = timing;
  const StandardMeasures m = standard_measures(measure_flows(st.econ, st.er), s);
  const std::string when = timing == FlowTiming::end ? "end of year" : "mid-year";
  const char* pct = "percent";
  std::vector<Key> keys = {
      {"NPV10, nominal, " + when, num(m.npv10_nominal, 3), "MM$"},
      {"IRR, nominal, whole cash flow", irr_text(m.irr_nominal), m.irr_nominal.outcome == IrrOutcome::rate ? pct : ""},
      {"IRR, real (net of inflation)", irr_text(m.irr_real), m.irr_real.outcome == IrrOutcome::rate ? pct : ""},
      {"payout, undiscounted", standard_payout_text(m.payout_undiscounted),
       m.payout_undiscounted.paid_out ? "years" : ""},
      {"payout, discounted at 10 %", standard_payout_text(m.payout_discounted),
       m.payout_discounted.paid_out ? "years" : ""},
      {"profitability index, NPV10 / PV10 of capital",
       m.has_profitability_index ? num(m.profitability_index, 3) : "none (no capital)", ""}};
  // A cash flow that changes sign more than once can have several rates at which its NPV is zero,
  // so the reader is told that the rate above is one of them.
  if (m.irr_nominal.multiple_roots)
    keys.push_back({"IRR roots", "several: the one nearest 10 % shown", ""});
  return key_table("Decision measures (startup cost at time 0, " + when + ")", keys);
}

// Row k of the arrays is project year k + 1. With 20 project years and an economic life of 12,
// years 1 to 12 have present values, and years 13 to 20 are marked "after" and end in two empty
// cells.
std::string cash_flow_table(const RunState& st, UnitSystem u) {
  const CashFlowTable& c = st.er.c;
  const ProjectStreams& p = st.er.p;
  const int years = year_count(st.econ.s.NPRJYR), life = year_count(st.econ.s.NYRS);
  std::string t = html_table_start(
      "cashflow", {"year", "calendar year", "gross oil, " + std::string(unit_label(u, Unit::mbbl)), "net sales, MM$", "operating cost, MM$", "capital, MM$",
                   "net operating income, MM$", "after-tax cash flow, MM$", "cum. after-tax cash flow, MM$",
                   "present-value factor", "cum. discounted after-tax cash flow, MM$"});
  // Year 0 holds the startup cost alone, as a negative flow. The same figure stands in the flow,
  // its cumulative sum and the discounted sum, because nothing comes before time 0 and nothing is
  // discounted there. The empty cells keep the row at the heading's eleven columns.
  t += "<tr><td class=\"n\">0</td><td></td><td></td><td></td><td></td><td></td><td></td><td class=\"n\">" +
       num(-startup_cost_mm(st.econ.s), 3) + "</td><td class=\"n\">" + num(-startup_cost_mm(st.econ.s), 3) +
       "</td><td></td><td class=\"n\">" + num(-startup_cost_mm(st.econ.s), 3) + "</td></tr>\n";
  for (int k = 0; k < years; ++k) {
    const bool within = k < life;
    // The cast widens the first operand, so the sum is made in ext and rounded to float once.
    const float capital = (ext)p.TANCAP[k] + p.INTCAP[k];
    t += std::string(within ? "<tr>" : "<tr class=\"after\">") + "<td class=\"n\">" + std::to_string(k + 1) +
         "</td><td class=\"n\">" + html_year(c.YEARS[k]) + "</td><td class=\"n\">" + num(value_in(u, Unit::mbbl, c.GROMBL[k]), 2) +
         "</td><td class=\"n\">" + num(c.NETSAL[k], 3) + "</td><td class=\"n\">" + num(c.TOTOPC[k], 3) +
         "</td><td class=\"n\">" + num(capital, 3) + "</td><td class=\"n\">" + num(c.NETOPI[k], 3) +
         "</td><td class=\"n\">" + num(c.ATCF[k], 3) + "</td><td class=\"n\">" + num(c.CUMATC[k], 3) + "</td>";
    if (within)
      t += "<td class=\"n\">" + num(c.PVFACT[k], 4) + "</td><td class=\"n\">" + num(c.CUMATD[k], 3) + "</td>";
    else
      t += "<td></td><td></td>";
    t += "</tr>\n";
  }
  t += kHtmlTableEnd;
  // The note appears under the same condition that makes "after" rows: a life as long as the
  // project leaves none to explain.
  if (life < years)
    t += "<p class=\"sub\">Grey rows lie after the economic life of " + std::to_string(life) +
         " years, where the analysis stops: no present values.</p>\n";
  return t;
}

// On a failure the page is closed: the run removes what was written of it.
void write_all(std::FILE*& page, std::string_view bytes, const std::string& name) {
  // An empty text passes here, since fwrite returns 0 for 0 bytes. On a failure errno is saved
  // before fclose, which may change it, and the caller's pointer becomes null through the
  // reference, so that the destructor does not close the stream again.
  if (std::fwrite(bytes.data(), 1, bytes.size(), page) == bytes.size()) return;
  const int err = errno;
  std::fclose(std::exchange(page, nullptr));
  fail_errno(name, 0, "write failed", err, kRole);
}

// What a scratch file holds, to the page.
void copy_scratch(std::FILE* scratch, std::FILE*& page, const std::string& name) {
  // The stream was last written to, and C requires a repositioning or a flush before it is read;
  // rewind does that and goes back to the first case. The 65,536-byte buffer keeps memory the same
  // however many cases were run.
  std::rewind(scratch);
  char buf[1 << 16];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, scratch)) > 0;)
    write_all(page, std::string_view(buf, got), name);
}

}  // namespace

// Three tests choose the blocks independently: IERR the pattern's key figures, NPTS the
// performance chart, and id.economics the measures, the cash flow charts and the yearly table. A
// case may therefore have some of them without the others.
std::string html_case_section(const CaseIdentity& id, const RunState& st, FlowTiming timing, UnitSystem u) {
  // Zero and negative codes count as complete; a positive one brings the note and leaves out the
  // pattern's figures.
  const bool complete = st.cc.IERR <= 0;
  const std::string n = std::to_string(id.number);
  std::string s = "<section class=\"case\" id=\"case-" + n + "\">\n<h2>Case " + n + ": " +
                  esc(case_title(id)) + "</h2>\n";
  if (id.economics) s += "<p class=\"sub\">Economics: " + esc(chart_title(id, st)) + "</p>\n";
  if (!complete)
    s += "<p class=\"sub\"><strong>Input incomplete:</strong> a required reservoir value was missing; the "
         "report names it. No pattern performance was run.</p>\n";
  s += "<div class=\"keys\">\n";
  if (complete) {
    // In SI units the label reads "compressor power", because "horsepower" would name a unit that
    // is not the one shown.
    s += key_table("Pattern", {measured("injection pressure", st.pat.PINJ, 1, Unit::psia, u),
                               measured("air injection rate", st.pat.AIRRAT, 1, Unit::mscf_d, u),
                               measured(u == UnitSystem::si ? "compressor power" : "compressor horsepower",
                                        st.pat.HPCOMP, 1, Unit::hp, u),
                               measured("oil in place, burn zone", st.pat.OOIPBZ, 1, Unit::mstb, u),
                               measured("pattern area", st.pat.PATARE, 2, Unit::acres, u),
                               {"oil recovery", num(final_recovery(st.sched, st.cc.NPTS), 4), "fraction"},
                               {"patterns in the area", num(st.pat.NPATS, 1), ""}});
  }
  if (id.economics) {
    s += standard_key_table(st, timing);
    const ResultScalars& r = st.er.r;
    // The discount rate is held as a fraction and shown as a percentage: 0.1 becomes "10.00". The
    // f of 999.99f matters, because 999.99 has no exact binary form and a float holding it would
    // not equal the double 999.99.
    std::vector<Key> e = {{"economic life", num(r.ECLIFE, 0), "years"},
                          measured("cumulative oil produced", r.TOTOIL, 1, Unit::mbbl, u),
                          {"discount rate", num((ext)st.econ.s.DISCNT * 100, 2), "percent"},
                          {"mean discounted cash flow", num(r.DCFAT, 3), "MM$"},
                          {"standard deviation of DCF", num(r.DCFSD, 3), "MM$"},
                          {"payout", payout_text(r), r.PAYOUT == 999.99f ? "" : "years"},
                          {"rate of return", ror_text(r.RORPCT), "percent"},
                          {"investment efficiency", num(r.INVEFF, 2), ""}};
    s += key_table("Profitability (the report's rules)", e);
    std::vector<Key> npv;
    // The cast also keeps the division from being an integer one: 15 / 100 would be 0, where 0.15
    // is meant.
    for (int rate : {0, 5, 10, 15, 20, 25})
      npv.push_back({"at " + std::to_string(rate) + " %",
                     num(npv_at_rate(st.econ, st.er, static_cast<float>((ext)rate / 100)), 3), "MM$"});
    s += key_table("NPV (after-tax DCF)", npv);
  }
  s += "</div>\n";
  // Two charts a row where the page is wide enough, each under its heading;
  // each chart goes straight into the section.
  auto chart = [&s](std::string_view heading, const std::string& svg_doc, const std::string& caption) {
    append_html_kept_start(s, "h3", heading);
    append_html_figure(s, svg_doc, caption);
    s += kHtmlKeptEnd;
  };
  // The box is opened only when at least one chart follows. The same condition closes it below,
  // and the two must be changed together or the section's tags no longer match.
  if (st.cc.NPTS > 0 || id.economics) s += "<div class=\"figures\">\n";
  if (st.cc.NPTS > 0) chart("Pattern performance", performance_svg(id, st, u), "Pattern performance of case " + n);
  if (id.economics) {
    chart("After-tax cash flow", cash_flow_svg(id, st), "After-tax cash flow of case " + n);
    chart("NPV profile", npv_profile_svg(id, st, timing), "NPV profile of case " + n);
    // The selection is made once and serves all the plot pages of the case.
    const PlotSelection sel = select_plot_pages(st.econ, kYears);
    // A further plot page needs its heading here: the array has kPlotPages entries, and one left
    // out would be a null pointer, which cannot be made into a string_view.
    constexpr const char* kPlotHeadings[kPlotPages] = {"Production", "Cumulative production", "Injection"};
    for (int32_t p = 0; p < kPlotPages; ++p)
      chart(kPlotHeadings[p], plot_page_svg(sel, p, id.number, u),
            "Plot page " + std::to_string(p + 1) + " of case " + n);
  }
  if (st.cc.NPTS > 0 || id.economics) s += "</div>\n";
  if (id.economics) s += html_kept("h3", "Yearly cash flows", cash_flow_table(st, u));
  s += "</section>\n";
  return s;
}

void HtmlReport::check(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, "HTML directory", kRole, [](std::string_view name) { return name == "index.html"; });
}

// The footer's list is made from the manifest's facts as they stand at this point, so facts added
// to files afterwards do not show on the page.
HtmlReport::HtmlReport(OutputFiles& files, const std::string& dir, const std::string& deck, FlowTiming timing,
                       long base_case, UnitSystem units)
    : dir_(dir),
      deck_(deck),
      made_by_(made_by_list(files.manifest_facts())),
      path_(html_page_path(dir)),
      timing_(timing),
      base_asked_(base_case),
      units_(units) {
  // The directory comes first, because the page's stream is created inside it.
  files.make_directory(dir, "HTML directory");
  sections_ = create_temporary_file("scratch file of the HTML page").file;
  figures_ = create_temporary_file(kFigures).file;
  page_ = files.create_stream(path_, kRole);
  // The deck is read at the start and its text held until close(), so a change to the file during
  // the run does not reach the page. When it cannot be shown, close() passes a null text instead.
  deck_shown_ = read_deck_for_page(deck, deck_text_);
}

HtmlReport::~HtmlReport() {
  if (sections_) std::fclose(sections_);
  if (figures_) std::fclose(figures_);
  if (page_) std::fclose(page_);
}

void HtmlReport::write_case(const CaseIdentity& id, const RunState& st) { write_piece(make_piece(id, st)); }

// Reads only timing_ and units_, which do not change after construction, and touches no stream or
// buffer of the report; that is what lets several threads call it at once.
HtmlCasePiece HtmlReport::make_piece(const CaseIdentity& id, const RunState& st) const {
  return {html_case_section(id, st, timing_, units_), html_case_figures(id, st, timing_, units_)};
}

// The scratch streams and record_ are shared, so calls must come one at a time, and their order
// becomes the order of the sections and of the table rows. The section and the figures of a case
// go to separate files because the page needs them in different places.
void HtmlReport::write_piece(const HtmlCasePiece& piece) {
  if (std::fwrite(piece.section.data(), 1, piece.section.size(), sections_) != piece.section.size())
    fail_errno("scratch file", 0, "write failed", errno, kRole);
  record_.clear();
  append_html_figures_record(record_, piece.figures);
  if (std::fwrite(record_.data(), 1, record_.size(), figures_) != record_.size())
    fail_errno(kFigures, 0, "write failed", errno, kRole);
}

// The page up to the case sections: its head, the summary and the
// comparison, written as they are made (a read failure leaves the page to
// the destructor, a write failure closes it). The figures are read back
// once to find the base case, keeping only its figures, then once per table.
void HtmlReport::write_results() {
  const std::string& name = path_;
  std::string out;
  // Lets the text grow to 65,536 bytes before it is written, so a page of many cases is never held
  // whole. The argument true writes what is left, however short.
  auto flush = [&](bool always = false) {
    if (out.size() < (1u << 16) && !always) return;
    write_all(page_, out, name);
    out.clear();
  };
  // A full disk shows here, as the write error it is.
  if (std::fflush(figures_) != 0) fail_errno(kFigures, 0, "write failed", errno, kRole);
  // c is filled anew by each reader, so the base case's figures need a copy of their own that
  // outlasts the first pass.
  HtmlCaseFigures c, base_figures;
  long cases = 0, economic = 0, base = 0;
  for (HtmlFiguresReader r(figures_, std::string(kFigures)); r.next(c);) {
    ++cases;
    if (!c.economics) continue;
    ++economic;
    // A base of 0 means none found yet. With cases 1, 2 and 3, of which 2 and 3 have economics,
    // the base is 2 when none was asked for and 3 for --base 3; --base 1 leaves it at 0.
    if (base == 0 && (base_asked_ == 0 || c.number == base_asked_)) {
      base = c.number;
      base_figures = c;
    }
  }
  std::string missing;
  if (base_asked_ > 0 && base == 0) {
    std::string listed;
    for (HtmlFiguresReader r(figures_, std::string(kFigures)); r.next(c);)
      if (c.economics) {
        if (!listed.empty()) listed += ", ";
        listed += std::to_string(c.number);
      }
    // For --base 1 in that deck: "--base 1: case 1 is no economic case of the deck (3 cases;
    // economic: 2, 3): the HTML page has no comparison".
    missing = "--base " + std::to_string(base_asked_) + ": case " + std::to_string(base_asked_) + " is no economic case " +
              "of the deck (" + std::to_string(cases) + " case" + (cases == 1 ? "" : "s") + "; " +
              (listed.empty() ? "none with economics" : "economic: " + listed) +
              "): the HTML page has no comparison";
    base_warning_ = missing;
  }
  // The title has the deck's file name alone, the line under the heading its name as given:
  // runs/a.dat is titled a.dat.
  out = html_page_start("PYRALD results: " + fs::path(deck_).filename().string(), "In-situ combustion results",
                        "Deck " + deck_ + ", " + std::to_string(cases) + " case" + (cases == 1 ? "" : "s") + " run.");
  out += "<section class=\"results\" id=\"results\">\n";
  append_html_kept_start(out, "h2", "Results");
  out += html_summary_start(timing_, units_);
  for (HtmlFiguresReader r(figures_, std::string(kFigures)); r.next(c);) {
    append_html_summary_row(out, c, base);
    flush();
  }
  out += html_summary_end(timing_, base);
  out += kHtmlKeptEnd;
  out += "</section>\n";
  // Case numbers are unique: every economic case but the base is compared.
  const bool others = base > 0 && economic > 1;
  // The opening is written in every case and is told whether there is a base, whether others
  // follow and what is missing. Without others nothing more of the comparison is written,
  // kHtmlComparisonEnd included.
  out += html_comparison_start(base > 0 ? &base_figures : nullptr, others, missing, timing_, units_);
  if (others) {
    for (HtmlFiguresReader r(figures_, std::string(kFigures)); r.next(c);) {
      if (!html_compared(c, base)) continue;
      append_html_difference_row(out, c, base_figures);
      flush();
    }
    out += html_differences_end();
    // A second pass, because the table of differences must be complete before the first
    // side-by-side block; a single pass would have to hold those blocks in memory.
    for (HtmlFiguresReader r(figures_, std::string(kFigures)); r.next(c);) {
      if (!html_compared(c, base)) continue;
      append_html_side_by_side(out, base_figures, c);
      flush();
    }
    out += kHtmlComparisonEnd;
  }
  // The rest must reach the page now, before close() copies the case sections after it.
  flush(true);
}

void HtmlReport::close(bool quietly) {
  if (closed_) return;
  // Set before any work, so that a second call does nothing even when the first one failed.
  closed_ = true;
  if (quietly) {
    if (page_) std::fclose(std::exchange(page_, nullptr));
    return;
  }
  write_results();
  // From here the local pointer owns the stream and the member is null, so the destructor leaves
  // it alone; write_all closes it if a write fails.
  std::FILE* page = std::exchange(page_, nullptr);
  const std::string& name = path_;
  copy_scratch(sections_, page, name);
  write_all(page, html_deck_section(deck_, deck_shown_ ? &deck_text_ : nullptr) + html_page_end(made_by_), name);
  // Buffered bytes may fail only at the flush or the close, so both are checked, and the stream is
  // closed even after a failed flush. The error reported is the first one: that of fclose counts
  // only when the flush went well.
  const bool flushed = std::fflush(page) == 0;
  int err = errno;
  const bool closed = std::fclose(page) == 0;
  if (!closed && flushed) err = errno;
  if (!flushed || !closed) fail_errno(name, 0, "write failed", err, kRole);
}

}  // namespace pyrald
