/*
 * Builds the pieces of an HTML page as strings: its start and end, tables, headed blocks, inline
 * charts, the deck's text and a list of facts. Plain text is escaped here, while arguments that
 * are already markup, such as a chart, a first block or the footer's facts, go in as they are.
 * Some pieces leave elements open, so the order of calls matters: page start before page end,
 * table start before its rows, kept start before kHtmlKeptEnd. read_deck_for_page fetches the text
 * that html_deck_section shows.
 */
#include "export/html_page.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "export/chart.h"
#include "export/svg_writer.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

// Larger decks are named, not shown: a page of many megabytes of deck helps nobody.
constexpr std::uintmax_t kLargestDeckShown = 4u << 20;

// On paper: a heading stays with what follows it, a table's header row
// starts every page that holds its rows, a row is never cut, a chart is
// never cut, and each case (each study case) begins a page.
constexpr std::string_view kStyle = R"css(
body { font-family: Helvetica, Arial, sans-serif; margin: 24px auto; max-width: 1180px; color: #111; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 19px; margin: 0 0 4px; border-bottom: 2px solid #333; }
h3 { font-size: 15px; margin: 18px 0 6px; }
h1, h2, h3 { break-after: avoid; page-break-after: avoid; }
p.sub { color: #444; margin: 0 0 10px; }
dl.made { color: #444; font-size: 12px; margin: 0; } dl.made dt { float: left; clear: left; width: 9em; } dl.made dd { margin: 0 0 0 9em; overflow-wrap: anywhere; }
table { border-collapse: collapse; font-size: 12.5px; margin: 6px 0 12px; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 3px 7px; }
th { background: #eee; text-align: left; vertical-align: bottom; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.code { color: #555; font-style: italic; }
tr.after td { color: #888; }
tr.base td { font-weight: bold; }
ul.codes { font-size: 12.5px; margin: 0 0 12px; }
.kept { break-inside: avoid; page-break-inside: avoid; }
details.deck summary { cursor: pointer; font-weight: bold; margin: 18px 0 6px; }
pre.deck { font-size: 11.5px; background: #f6f6f6; border: 1px solid #ccc; padding: 8px; overflow-x: auto; }
figure { margin: 8px 0 16px; break-inside: avoid; page-break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
section.case, section.study { break-before: page; page-break-before: always; padding-top: 6px; }
.keys { display: flex; flex-wrap: wrap; gap: 0 28px; }
.figures { display: flex; flex-wrap: wrap; gap: 0 16px; align-items: flex-start; }
.figures .kept { flex: 1 1 480px; min-width: 0; }
td.title { min-width: 12em; }
table.summary, table.differences { font-size: 11.5px; }
table.summary th, table.differences th { padding: 3px 4px; }
table.keys-table { break-inside: avoid; page-break-inside: avoid; }
@media print {
  body { margin: 0; max-width: none; }
  pre.deck { white-space: pre-wrap; }
  table { font-size: 10.5px; } th, td { padding: 2px 5px; }
  .figures .kept { flex: 0 0 48%; }
}
)css";

// The deck's lines, each escaped (the escape blanks control characters),
// joined by line feeds whatever the deck's line ends.
std::string escaped_lines(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  // Lines are cut before escaping, since the escape would blank their line ends. For "a\r\nb", j
  // stops at 1, moves to 2 over the pair, and i goes on at 3; the result is "a\nb\n". A lone CR
  // ends a line too, empty lines stay, and a last line without an end gets one.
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

// A fact as a reader takes it in: a text as it is, a list of texts (the
// command line) joined by blanks, an object (the deck, the options) as
// "name value" pairs separated by commas, anything else as JSON.
std::string fact_text(const nlohmann::ordered_json& value) {
  // Taken out with get, because dump would put JSON quotes round it.
  if (value.is_string()) return value.get<std::string>();
  std::string text;
  // An empty list passes this test and gives an empty text; a list with even one item that is not
  // a string falls through to dump.
  if (value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
    for (const auto& v : value) {
      if (!text.empty()) text += ' ';
      text += v.get<std::string>();
    }
    return text;
  }
  if (value.is_object()) {
    for (const auto& [name, v] : value.items()) {
      if (!text.empty()) text += ", ";
      // Calls itself for the value, so an object inside an object runs on in the same line: {"a":
      // {"b": 1, "c": "x"}} becomes "a b 1, c x". The result is not escaped; made_by_list does
      // that.
      text.append(name).append(" ").append(fact_text(v));
    }
    return text;
  }
  return value.dump();
}

}  // namespace

std::string html_text(std::string_view s) { return xml_escaped(s); }

std::string html_number(double v, int decimals) { return grouped_number(v, decimals); }

std::string html_year(double v) {
  // Values that are not finite go the way of html_number, so that they look the same in a year
  // column as elsewhere; printf would use its own words for them.
  if (!std::isfinite(v)) return grouped_number(v, 0);
  char buf[32];
  // Rounds to a whole number, 1985.0 giving "1985". snprintf cuts an absurdly large value at 31
  // characters instead of overrunning buf.
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

void append_html_figure(std::string& out, std::string_view svg_doc, std::string_view caption) {
  out += "<figure role=\"img\" aria-label=\"";
  // The caption becomes the figure's label for screen readers; it is not printed on the page, so a
  // visible heading has to come from the caller.
  append_xml_escaped(out, caption);
  out += '"';
  constexpr std::string_view kBox = "viewBox=\"0 0 ";
  // The style sheet stretches a chart to the full width of its figure. The width in the viewBox
  // caps that: "0 0 900 400" gives max-width: 900px. Without a box that starts this way, or
  // without a blank after the width, the cap is left out and the chart still goes in.
  const std::size_t box = svg_doc.find(kBox);
  if (box != std::string_view::npos) {
    const std::size_t from = box + kBox.size(), to = svg_doc.find(' ', from);
    if (to != std::string_view::npos) {
      out += " style=\"max-width: ";
      out += svg_doc.substr(from, to - from);
      out += "px\"";
    }
  }
  out += ">\n";
  // Inline, without the document's XML declaration.
  const std::size_t start = svg_doc.find("<svg");
  out += start == std::string_view::npos ? svg_doc : svg_doc.substr(start);
  out += "</figure>\n";
}

std::string html_figure(const std::string& svg_doc, std::string_view caption) {
  std::string out;
  append_html_figure(out, svg_doc, caption);
  return out;
}

// Headings are escaped but css_class is not. The table body is left open: the caller adds the rows
// and closes tbody and table. The headings sit in a thead because the style sheet repeats that on
// each printed page.
std::string html_table_start(std::string_view css_class, const std::vector<std::string>& headings) {
  std::string t = "<table class=\"" + std::string(css_class) + "\"><thead><tr>";
  for (const std::string& h : headings) t += "<th>" + html_text(h) + "</th>";
  return t + "</tr></thead><tbody>\n";
}

// heading_tag is written as it is into both the opening and the closing tag, so it must be a bare
// name such as "h3". The div stays open until kHtmlKeptEnd is added.
void append_html_kept_start(std::string& out, std::string_view heading_tag, std::string_view heading) {
  out += "<div class=\"kept\"><";
  out += heading_tag;
  out += '>';
  append_xml_escaped(out, heading);
  out += "</";
  out += heading_tag;
  out += ">\n";
}

// Puts the heading and the first block after it in one div that the style sheet does not break, so
// a heading is not left alone at the foot of a page.
std::string html_kept(std::string_view heading_tag, std::string_view heading, const std::string& first) {
  std::string out;
  append_html_kept_start(out, heading_tag, heading);
  out += first;
  out += kHtmlKeptEnd;
  return out;
}

// All three texts are escaped, the style sheet is not. The body is left open for html_page_end to
// close.
std::string html_page_start(std::string_view title, std::string_view h1, std::string_view sub) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + html_text(title) +
         "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n<header><h1>" + html_text(h1) +
         "</h1><p class=\"sub\">" + html_text(sub) + "</p></header>\n";
}

// made_by goes in as markup, in the form made_by_list returns; an empty string simply leaves the
// list out.
std::string html_page_end(const std::string& made_by) {
  return "<footer id=\"end\"><p class=\"sub\">End of the results.</p>" + made_by + "</footer>\n</body>\n</html>\n";
}

// A null text and an empty one differ: null gives the notice, an empty deck an empty block. The
// section starts folded, because details has no open attribute.
std::string html_deck_section(const std::string& deck_name, const std::string* text) {
  std::string s = "<section class=\"deck\" id=\"deck\"><details class=\"deck\"><summary>Deck " +
                  html_text(deck_name) + "</summary>\n";
  s += text ? "<pre class=\"deck\">" + escaped_lines(*text) + "</pre>\n"
            : "<p class=\"sub\">The deck was not a regular file (or too large) and is not shown.</p>\n";
  return s + "</details></section>\n";
}

bool read_deck_for_page(const std::string& deck_name, std::string& text) {
  std::error_code ec;
  // The order matters: the size is asked only of a regular file, so a pipe or a directory stops at
  // the first test. When file_size fails it returns the largest value of its type, which is over
  // the limit too. A deck of exactly 4194304 bytes is still shown.
  if (!fs::is_regular_file(deck_name, ec) || fs::file_size(deck_name, ec) > kLargestDeckShown || ec) return false;
  // Binary, so that the deck's own line ends reach escaped_lines unchanged.
  std::ifstream in(deck_name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  // An empty deck counts as read: copying no characters marks 'all' as failed, not 'in'. If the
  // file does not open, the result is false, but text has been emptied by then.
  return static_cast<bool>(in) || in.eof();
}

std::string made_by_list(const nlohmann::ordered_json& facts) {
  // No facts give no list at all, which keeps an empty dl out of the footer.
  if (facts.empty()) return {};
  std::string out = "<dl class=\"made\">";
  // An ordered_json hands out its members in the order they were added, so the list follows the
  // order in which the facts were gathered.
  for (const auto& [name, value] : facts.items())
    out += "<dt>" + html_text(name) + "</dt><dd>" + html_text(fact_text(value)) + "</dd>";
  return out + "</dl>";
}

std::string html_page_path(const std::string& dir) { return (fs::path(dir) / "index.html").string(); }

}  // namespace pyrald
