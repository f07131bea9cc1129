#include "export/html_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "econ_analysis/npv_profile.h"
#include "export/case_charts.h"
#include "export/case_columns.h"
#include "export/chart.h"
#include "export/measure_columns.h"
#include "export/svg_plots.h"
#include "export/svg_writer.h"
#include "io/fatal.h"
#include "io/temporary_file.h"
#include "io/units.h"
#include "platform/temporary_files.h"
#include "plot/plot_selection.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRole = "HTML report";
constexpr std::uintmax_t kLargestDeckShown = 4u << 20;

std::string path_in(const std::string& dir) { return (fs::path(dir) / "index.html").string(); }

std::string esc(std::string_view s) { return xml_escaped(s); }

// The deck's lines, each escaped (the escape blanks control characters),
// joined by line feeds whatever the deck's line ends.
std::string escaped_lines(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find_first_of("\r\n", i);
    if (j == std::string_view::npos) j = text.size();
    out += xml_escaped(text.substr(i, j - i));
    out += '\n';
    if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return out;
}

std::string num(double v, int decimals) { return grouped_number(v, decimals); }

constexpr std::string_view kStyle = R"css(
body { font-family: Helvetica, Arial, sans-serif; margin: 24px auto; max-width: 1180px; color: #111; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 19px; margin: 0 0 4px; border-bottom: 2px solid #333; }
h3 { font-size: 15px; margin: 18px 0 6px; }
p.sub { color: #444; margin: 0 0 10px; }
dl.made { color: #444; font-size: 12px; margin: 0; } dl.made dt { float: left; clear: left; width: 9em; } dl.made dd { margin: 0 0 0 9em; overflow-wrap: anywhere; }
table { border-collapse: collapse; font-size: 12.5px; margin: 6px 0 12px; }
th, td { border: 1px solid #bbb; padding: 3px 7px; }
th { background: #eee; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr.after td { color: #888; }
pre.deck { font-size: 11.5px; background: #f6f6f6; border: 1px solid #ccc; padding: 8px; overflow-x: auto; }
figure { margin: 8px 0 16px; break-inside: avoid; page-break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
section.case { break-before: page; page-break-before: always; padding-top: 6px; }
.keys { display: flex; flex-wrap: wrap; gap: 0 28px; }
@media print { body { margin: 0; max-width: none; } pre.deck { white-space: pre-wrap; } }
)css";

// An SVG document as an element of the page: without its XML declaration.
std::string inline_svg(const std::string& doc) {
  const std::size_t start = doc.find("<svg");
  return start == std::string::npos ? doc : doc.substr(start);
}

// A chart at most as wide as it is drawn, so that all keep one type size.
std::string figure(const std::string& svg_doc, std::string_view caption) {
  std::string style;
  const std::size_t box = svg_doc.find("viewBox=\"0 0 ");
  if (box != std::string::npos) {
    const std::size_t from = box + std::string_view("viewBox=\"0 0 ").size(), to = svg_doc.find(' ', from);
    if (to != std::string::npos) style = " style=\"max-width: " + svg_doc.substr(from, to - from) + "px\"";
  }
  return "<figure role=\"img\" aria-label=\"" + esc(caption) + "\"" + style + ">\n" + inline_svg(svg_doc) +
         "</figure>\n";
}

struct Key {
  std::string name, value, unit;
};

std::string key_table(std::string_view heading, const std::vector<Key>& keys) {
  std::string t = "<table class=\"keys-table\"><tr><th colspan=\"3\">" + esc(heading) + "</th></tr>\n";
  for (const Key& k : keys)
    t += "<tr><td>" + esc(k.name) + "</td><td class=\"n\">" + esc(k.value) + "</td><td>" + esc(k.unit) +
         "</td></tr>\n";
  return t + "</table>\n";
}

// The report's payout, saying what its rules make of a project that has not
// paid out within its economic life (L + 1).
std::string payout_text(const ResultScalars& r) {
  if (r.PAYOUT == 999.99f) return "not paid out";
  if (!report_payout_code(r.PAYOUT, r.DCFAT, r.ECLIFE).empty())
    return num(r.PAYOUT, 2) + " (not paid out within the economic life: the report's L + 1)";
  return num(r.PAYOUT, 2);
}
std::string ror_text(float r) {
  if (r == 999.0f) return "999.00 (above 1000 %, capped by the report)";
  const std::string code = rate_of_return_code(r);
  if (code == "never_negative") return "1000.00 (cash flows never turn negative)";
  if (code == "never_positive") return "0.00 (cash flows never turn positive)";
  if (code == "not_converged") return "-1.00 (iteration did not settle)";
  return num(r, 2);
}

std::string irr_text(const Irr& irr) {
  switch (irr.outcome) {
    case IrrOutcome::rate: return num(irr.rate * 100, 2);
    case IrrOutcome::never_negative: return "none (no flow below 0)";
    case IrrOutcome::never_positive: return "none (no flow above 0)";
    case IrrOutcome::no_root: return "none (the NPV does not cross 0)";
  }
  return "";
}

std::string standard_payout_text(const Payout& p) {
  return p.paid_out ? num(p.years, 2) : "not paid out within the economic life";
}

// The headline: the standard measures, labelled with their convention.
std::string standard_key_table(const RunState& st, FlowTiming timing) {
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
  if (m.irr_nominal.multiple_roots)
    keys.push_back({"IRR roots", "several: the one nearest 10 % shown", ""});
  return key_table("Decision measures (startup cost at time 0, " + when + ")", keys);
}

std::string cash_flow_table(const RunState& st) {
  const CashFlowTable& c = st.er.c;
  const ProjectStreams& p = st.er.p;
  const int years = year_count(st.econ.s.NPRJYR), life = year_count(st.econ.s.NYRS);
  std::string t =
      "<table class=\"cashflow\"><tr><th>year</th><th>calendar year</th><th>gross oil, MBBL</th>"
      "<th>net sales, MM$</th><th>operating cost, MM$</th><th>capital, MM$</th><th>net operating income, MM$</th>"
      "<th>after-tax cash flow, MM$</th><th>cum. after-tax cash flow, MM$</th><th>present-value factor</th>"
      "<th>cum. discounted after-tax cash flow, MM$</th></tr>\n";
  t += "<tr><td class=\"n\">0</td><td></td><td></td><td></td><td></td><td></td><td></td><td class=\"n\">" +
       num(-startup_cost_mm(st.econ.s), 3) + "</td><td class=\"n\">" + num(-startup_cost_mm(st.econ.s), 3) +
       "</td><td></td><td class=\"n\">" + num(-startup_cost_mm(st.econ.s), 3) + "</td></tr>\n";
  for (int k = 0; k < years; ++k) {
    const bool within = k < life;
    const float capital = (ext)p.TANCAP[k] + p.INTCAP[k];
    t += std::string(within ? "<tr>" : "<tr class=\"after\">") + "<td class=\"n\">" + std::to_string(k + 1) +
         "</td><td class=\"n\">" + num(c.YEARS[k], 0) + "</td><td class=\"n\">" + num(c.GROMBL[k], 2) +
         "</td><td class=\"n\">" + num(c.NETSAL[k], 3) + "</td><td class=\"n\">" + num(c.TOTOPC[k], 3) +
         "</td><td class=\"n\">" + num(capital, 3) + "</td><td class=\"n\">" + num(c.NETOPI[k], 3) +
         "</td><td class=\"n\">" + num(c.ATCF[k], 3) + "</td><td class=\"n\">" + num(c.CUMATC[k], 3) + "</td>";
    if (within)
      t += "<td class=\"n\">" + num(c.PVFACT[k], 4) + "</td><td class=\"n\">" + num(c.CUMATD[k], 3) + "</td>";
    else
      t += "<td></td><td></td>";
    t += "</tr>\n";
  }
  t += "</table>\n";
  if (life < years)
    t += "<p class=\"sub\">Grey rows lie after the economic life of " + std::to_string(life) +
         " years, where the analysis stops: no present values.</p>\n";
  return t;
}

// On a failure the page is closed: the run removes what was written of it.
void write_all(std::FILE* page, std::string_view bytes, const std::string& name) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), page) == bytes.size()) return;
  const int err = errno;
  std::fclose(page);
  fail_errno(name, 0, "write failed", err, kRole);
}

}  // namespace

std::string html_case_section(const CaseIdentity& id, const RunState& st, FlowTiming timing) {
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
    s += key_table("Pattern", {{"injection pressure", num(st.pat.PINJ, 1), "psia"},
                               {"air injection rate", num(st.pat.AIRRAT, 1), "MSCF/D"},
                               {"compressor horsepower", num(st.pat.HPCOMP, 1), "HP"},
                               {"oil in place, burn zone", num(st.pat.OOIPBZ, 1), "MSTB"},
                               {"pattern area", num(st.pat.PATARE, 2), "acres"},
                               {"oil recovery", num(final_recovery(st.sched, st.cc.NPTS), 4), "fraction"},
                               {"patterns in the area", num(st.pat.NPATS, 1), ""}});
  }
  if (id.economics) {
    s += standard_key_table(st, timing);
    const ResultScalars& r = st.er.r;
    std::vector<Key> e = {{"economic life", num(r.ECLIFE, 0), "years"},
                          {"cumulative oil produced", num(r.TOTOIL, 1), "MBBL"},
                          {"discount rate", num((ext)st.econ.s.DISCNT * 100, 2), "percent"},
                          {"mean discounted cash flow", num(r.DCFAT, 3), "MM$"},
                          {"standard deviation of DCF", num(r.DCFSD, 3), "MM$"},
                          {"payout", payout_text(r), r.PAYOUT == 999.99f ? "" : "years"},
                          {"rate of return", ror_text(r.RORPCT), "percent"},
                          {"investment efficiency", num(r.INVEFF, 2), ""}};
    s += key_table("Profitability (the report's rules)", e);
    std::vector<Key> npv;
    for (int rate : {0, 5, 10, 15, 20, 25})
      npv.push_back({"at " + std::to_string(rate) + " %",
                     num(npv_at_rate(st.econ, st.er, static_cast<float>((ext)rate / 100)), 3), "MM$"});
    s += key_table("NPV (after-tax DCF)", npv);
  }
  s += "</div>\n";
  if (st.cc.NPTS > 0) {
    s += "<h3>Pattern performance</h3>\n" + figure(performance_svg(id, st), "Pattern performance of case " + n);
  }
  if (id.economics) {
    s += "<h3>After-tax cash flow</h3>\n" + figure(cash_flow_svg(id, st), "After-tax cash flow of case " + n);
    s += "<h3>NPV profile</h3>\n" + figure(npv_profile_svg(id, st, timing), "NPV profile of case " + n);
    const PlotSelection sel = select_plot_pages(st.econ, kYears);
    s += "<h3>Production, cumulative production and injection</h3>\n";
    for (int32_t p = 0; p < kPlotPages; ++p)
      s += figure(plot_page_svg(sel, p, id.number), "Plot page " + std::to_string(p + 1) + " of case " + n);
    s += "<h3>Yearly cash flows</h3>\n" + cash_flow_table(st);
  }
  s += "</section>\n";
  return s;
}

void HtmlReport::check(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, "HTML directory", kRole, [](std::string_view name) { return name == "index.html"; });
}

namespace {

// A fact as a reader takes it in: a text as it is, a list of texts (the
// command line) joined by blanks, an object (the deck, the options) as
// "name value" pairs separated by commas, anything else as JSON.
std::string fact_text(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  std::string text;
  if (value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
    for (const auto& v : value) text += (text.empty() ? "" : " ") + v.get<std::string>();
    return text;
  }
  if (value.is_object()) {
    for (const auto& [name, v] : value.items()) text += (text.empty() ? "" : ", ") + name + " " + fact_text(v);
    return text;
  }
  return value.dump();
}

}  // namespace

std::string made_by_list(const nlohmann::ordered_json& facts) {
  if (facts.empty()) return {};
  std::string out = "<dl class=\"made\">";
  for (const auto& [name, value] : facts.items())
    out += "<dt>" + esc(name) + "</dt><dd>" + esc(fact_text(value)) + "</dd>";
  return out + "</dl>";
}

HtmlReport::HtmlReport(OutputFiles& files, const std::string& dir, const std::string& deck, FlowTiming timing)
    : dir_(dir), deck_(deck), made_by_(made_by_list(files.manifest_facts())), path_(path_in(dir)), timing_(timing) {
  files.make_directory(dir, "HTML directory");
  sections_ = create_temporary_file("scratch file of the HTML page").file;
  page_ = files.create_stream(path_, kRole);
  // A deck read from a pipe cannot be read twice: it is named only.
  std::error_code ec;
  if (fs::is_regular_file(deck, ec) && fs::file_size(deck, ec) <= kLargestDeckShown) {
    std::ifstream in(deck, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    deck_text_ = text.str();
    deck_shown_ = static_cast<bool>(in) || in.eof();
  }
}

HtmlReport::~HtmlReport() {
  if (sections_) std::fclose(sections_);
  if (page_) std::fclose(page_);
}

void HtmlReport::write_case(const CaseIdentity& id, const RunState& st) {
  const std::string section = html_case_section(id, st, timing_);
  if (std::fwrite(section.data(), 1, section.size(), sections_) != section.size())
    fail_errno("scratch file", 0, "write failed", errno, kRole);
  const ResultScalars& r = st.er.r;
  const bool complete = st.cc.IERR <= 0;
  const std::string n = std::to_string(id.number);
  std::string row = "<tr><td class=\"n\"><a href=\"#case-" + n + "\">" + n + "</a></td><td>" + esc(case_title(id)) +
                    "</td><td>" + (complete ? "yes" : "no") + "</td><td class=\"n\">" +
                    (complete ? num(final_recovery(st.sched, st.cc.NPTS), 4) : "") + "</td>";
  if (id.economics) {
    MeasureSettings ms;
    ms.timing = timing_;
    const StandardMeasures m = standard_measures(measure_flows(st.econ, st.er), ms);
    row += "<td class=\"n\">" + num(m.npv10_nominal, 3) + "</td><td class=\"n\">" + esc(irr_text(m.irr_nominal)) +
           "</td><td class=\"n\">" + num(r.ECLIFE, 0) + "</td><td class=\"n\">" + num(r.DCFAT, 3) +
           "</td><td class=\"n\">" + esc(payout_text(r)) + "</td><td class=\"n\">" + esc(ror_text(r.RORPCT)) +
           "</td>";
  } else {
    row += "<td colspan=\"6\">no economics</td>";
  }
  summary_rows_.push_back(row + "</tr>\n");
}

void HtmlReport::close(bool quietly) {
  if (closed_) return;
  closed_ = true;
  if (quietly) {
    if (page_) std::fclose(std::exchange(page_, nullptr));
    return;
  }
  const std::string& name = path_;
  std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
                     esc("PYRALD results: " + fs::path(deck_).filename().string()) + "</title>\n<style>" +
                     std::string(kStyle) + "</style>\n</head>\n<body>\n";
  head += "<header><h1>In-situ combustion results</h1><p class=\"sub\">Deck " + esc(deck_) + ", " +
          std::to_string(summary_rows_.size()) + " case" + (summary_rows_.size() == 1 ? "" : "s") +
          " run.</p></header>\n";
  head += "<h3>Cases</h3>\n<table class=\"summary\"><tr><th>case</th><th>title</th><th>input complete</th>"
          "<th>oil recovery, fraction</th><th>";
  head += timing_ == FlowTiming::end ? "NPV10 nominal, end of year" : "NPV10 nominal, mid-year";
  head += ", MM$</th><th>IRR nominal, whole cash flow, percent</th><th>economic life, years</th>"
          "<th>mean DCF (the report's rules), MM$</th><th>payout (the report's), years</th>"
          "<th>rate of return (the report's, startup cost left out), percent</th></tr>\n";
  for (const std::string& r : summary_rows_) head += r;
  head += "</table>\n<h3>Deck</h3>\n";
  head += deck_shown_ ? "<pre class=\"deck\">" + escaped_lines(deck_text_) + "</pre>\n"
                      : "<p class=\"sub\">The deck was not a regular file (or too large) and is not shown.</p>\n";
  std::FILE* page = std::exchange(page_, nullptr);
  write_all(page, head, name);
  std::rewind(sections_);
  char buf[1 << 16];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, sections_)) > 0;)
    write_all(page, std::string_view(buf, got), name);
  write_all(page, "<footer id=\"end\"><p class=\"sub\">End of the results.</p>" + made_by_ +
                      "</footer>\n</body>\n</html>\n", name);
  const bool flushed = std::fflush(page) == 0;
  int err = errno;
  const bool closed = std::fclose(page) == 0;
  if (!closed && flushed) err = errno;
  if (!flushed || !closed) fail_errno(name, 0, "write failed", err, kRole);
}

}  // namespace pyrald
