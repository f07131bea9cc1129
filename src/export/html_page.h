// The pieces every HTML page of a run is made of (the run's page, the sweep's
// and the Monte Carlo run's): the style with its print layout, escaped texts,
// numbers, charts as figures, tables whose header row repeats on each printed
// page, and the page's head and foot.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "io/output_files.h"

namespace pyrald {

// A text of the deck or the run as page text: markup characters escaped.
std::string html_text(std::string_view s);
// A figure with thousands separators ("12,345.678").
std::string html_number(double v, int decimals);
// A calendar year as a year is written: 1985, never "1,985".
std::string html_year(double v);

// An SVG document as a <figure> at most as wide as it is drawn.
std::string html_figure(const std::string& svg_doc, std::string_view caption);
// The same, appended to out.
void append_html_figure(std::string& out, std::string_view svg_doc, std::string_view caption);

// A table's opening, its header row in a <thead> (a printed page that holds
// the table's rows repeats it), and <tbody>; close it with html_table_end().
std::string html_table_start(std::string_view css_class, const std::vector<std::string>& headings);
inline constexpr std::string_view kHtmlTableEnd = "</tbody></table>\n";

// A heading kept on the page of what follows it: a box that a printed page
// does not break, holding the heading and 'first' (the block after it).
std::string html_kept(std::string_view heading_tag, std::string_view heading, const std::string& first);
// The same written in place: the box's opening with its heading, appended
// to out, then the block, then kHtmlKeptEnd.
void append_html_kept_start(std::string& out, std::string_view heading_tag, std::string_view heading);
inline constexpr std::string_view kHtmlKeptEnd = "</div>\n";

// The page up to the end of its <header>: the style, the title and h1.
std::string html_page_start(std::string_view title, std::string_view h1, std::string_view sub);
// The footer ('made_by' a <dl> of the run's facts, or empty) and the end.
std::string html_page_end(const std::string& made_by);

// The deck, folded: its text when it could be read, else why not.
std::string html_deck_section(const std::string& deck_name, const std::string* text);
// The deck's text as the page shows it, when it is a regular file of a
// size a page can hold; false otherwise (a pipe cannot be read twice).
bool read_deck_for_page(const std::string& deck_name, std::string& text);

// The footer's list of the facts that made the page, as the run's run.json
// states them (program, command line, deck and its SHA-256, seed, options):
// a <dl>, empty when there are none.
std::string made_by_list(const nlohmann::ordered_json& facts);

// "DIR/index.html"
std::string html_page_path(const std::string& dir);

}  // namespace pyrald
