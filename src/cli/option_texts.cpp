/*
 * Turns the option table into the three texts that show it to users: the --help text, the manual
 * page's roff list and a bash case block. Each public function walks option_table() in table order
 * and builds its string afresh. The help and the manual share help_of for the words and wrapped
 * for the line breaks, so a change in either shows in both. The word "--" is added by hand in
 * each, after the table's options.
 */
#include "cli/option_texts.h"

#include <algorithm>
#include <iterator>

#include "cli/option_table.h"

namespace pyrald {
namespace {

constexpr std::size_t kHelpWidth = 79;  // the --help text fits an 80-column terminal
constexpr std::size_t kHelpGutter = 14;  // where the help of an option begins
constexpr std::size_t kManualWidth = 78;

// Written by hand and already broken into lines: a new mode or placeholder in the table does not
// show up here by itself.
constexpr std::string_view kSynopsis =
    "usage: pyrald [OPTIONS]                      (asks for the file names)\n"
    "       pyrald [OPTIONS] [--jobs N] DECK REPORT [PLOT]\n"
    "       pyrald --check DECK\n"
    "       pyrald --explain [--csv DIR] DECK\n"
    "       pyrald --sweep DIR --vary NAME=FROM:TO:N [--vary ...] [--jobs N]\n"
    "              [--shard I/N] DECK\n"
    "       pyrald --monte-carlo DIR --samples N [--seed S]\n"
    "              [--dist NAME=KIND(...)]... [--jobs N] [--shard I/N] DECK\n"
    "       pyrald --merge DIR PART_DIR...\n";

constexpr std::string_view kDescription =
    "Runs every case of the input deck DECK and writes the report to REPORT, a file that must not exist yet (see "
    "--force). Plots, when a case asks for them, go to PLOT (asked for at that point when not given).";

// The exit statuses, as --help and the manual page give them.
constexpr std::string_view kStatuses[][2] = {
    {"0", "the whole deck was run"},
    {"1", "the run finished, but part of its work is missing or not to be trusted (each cause a warning on "
          "stderr)"},
    {"2", "an error stopped the run (reported on stderr)"},
    {"3", "an internal error of the program"},
    {"128 + N", "stopped by signal N (SIGINT, SIGTERM, SIGHUP), every complete record written"},
};

constexpr std::string_view kEndOfOptions = "ends the options: pyrald -- -deck.dat report.txt";

// The words of text in lines of at most width columns, the first after
// 'first' (already that wide), the others indented by 'indent'.
std::string wrapped(std::string_view text, std::size_t first, std::size_t indent, std::size_t width) {
  std::string out;
  std::size_t column = first;
  bool line_empty = true;
  for (std::size_t at = 0; at < text.size();) {
    // The last word has no space after it: npos becomes text.size(), and 'at' then passes the end
    // and stops the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // The 1 is the space before the word, so a line may fill width exactly. A word too long for
    // any line is kept whole and runs past width.
    if (!line_empty && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  return out + "\n";
}

// The sentence on the limits of a number, or empty.
std::string limits(const OptionEntry& o) {
  // The parser checks against the same min and max. An entry with placeholder N, min 1 and max 64
  // gives "N: from 1 to 64.".
  if (o.kind == ValueKind::Whole)
    return std::string(o.placeholder) + ": from " + std::to_string(o.min) + " to " + std::to_string(o.max) + ".";
  if (o.kind == ValueKind::Shard) return "1 <= I <= N <= " + std::to_string(o.max) + ".";
  return {};
}

std::string help_of(const OptionEntry& o) {
  std::string help(o.help);
  if (const std::string l = limits(o); !l.empty()) help += " " + l;
  return help;
}

std::string help_entry(std::string_view label, std::string_view help, std::string_view example) {
  std::string out = "  " + std::string(label);
  // "--jobs N" with its two leading spaces takes 10 columns and gets 4 more to reach column 14.
  // "--monte-carlo DIR" takes 19, so its help begins at column 21 and only the following lines
  // return to column 14.
  out += out.size() < kHelpGutter ? std::string(kHelpGutter - out.size(), ' ') : "  ";
  out += wrapped(help, out.size(), kHelpGutter, kHelpWidth);
  if (example.empty()) return out;
  // A long example goes on as a shell line does, after a backslash.
  const std::size_t indent = kHelpGutter + 2;
  // Lines start at column 16 and go on at column 23; the width is 2 less to leave room for the
  // space and backslash added below.
  std::string lines = std::string(indent, ' ') + wrapped(example, indent, indent + 7, kHelpWidth - 2);
  // The last newline is left alone, as no line follows it. The insertion moves the newline to nl +
  // 2, so the next search begins at nl + 3.
  for (std::size_t nl = lines.find('\n'); nl + 1 < lines.size(); nl = lines.find('\n', nl + 3))
    lines.insert(nl, " \\");
  return out + lines;
}

// Text for a roff line: backslashes and dashes escaped, no control character at a line's start.
std::string roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // One pass over the input, so the backslashes added for dashes are not escaped again.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out;
}

std::string roff_lines(std::string_view text) {
  std::string out;
  // Wrapped before escaping, so the width counts the characters printed and not the escapes.
  const std::string lines = wrapped(text, 0, 0, kManualWidth);
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t nl = lines.find('\n', at);
    const std::string line = roff(std::string_view(lines).substr(at, nl - at));
    // roff reads a line that begins with a dot or an apostrophe as a request; the zero-width "\&"
    // makes it text. Only after wrapping is it known which word begins a line.
    out += (line.starts_with('.') || line.starts_with('\'') ? "\\&" : "") + line + "\n";
    at = nl + 1;
  }
  return out;
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string manual_entry(const OptionEntry& o) {
  std::string out = ".TP\n";
  // .BI joins its arguments without a space, so the quoted placeholder brings its own: bold
  // "--jobs", then italic " N".
  if (!o.placeholder.empty()) out += ".BI " + roff(o.name) + " \" " + roff(o.placeholder) + "\"\n";
  else if (!o.alias.empty()) out += ".BR " + roff(o.name) + " \", \" " + roff(o.alias) + "\n";
  else out += ".B " + roff(o.name) + "\n";
  out += roff_lines(capitalised(help_of(o)));
  if (!o.example.empty()) out += ".nf\n  " + roff(o.example) + "\n.fi\n";  // set off by its indent
  return out;
}

// "--csv|--svg" of the options whose values bash completes the same way.
std::string completed_as(Completion c, bool numbers) {
  std::string out;
  for (const OptionEntry& o : option_table()) {
    const bool number = o.kind == ValueKind::Whole || o.kind == ValueKind::Shard;
    // 'numbers' counts only for Completion::Nothing, where it parts number options from free
    // texts. The result is a bash case pattern, which may not be empty, so each call needs at
    // least one match in the table.
    if (o.kind == ValueKind::None || o.completion != c || (c == Completion::Nothing && number != numbers)) continue;
    if (!out.empty()) out += '|';
    out += o.name;
  }
  return out;
}

}  // namespace

std::string usage_text() {
  std::string out(kSynopsis);
  out += wrapped(kDescription, 0, 0, kHelpWidth);
  std::string statuses = "Exit status:";
  // Joined by appends: GCC 12 at -O3 takes a chain of + on strings for an
  // overlapping copy (a false -Wrestrict).
  for (std::size_t k = 0; k < std::size(kStatuses); ++k) {
    statuses += ' ';
    statuses += kStatuses[k][0];
    statuses += ' ';
    statuses += kStatuses[k][1];
    statuses += k + 1 < std::size(kStatuses) ? ';' : '.';
  }
  out += wrapped(statuses, 0, 0, kHelpWidth);
  out += "\nOptions (a value also as --csv=DIR):\n";
  for (const OptionEntry& o : option_table()) {
    std::string label(o.name);
    if (!o.alias.empty()) label.append(", ").append(o.alias);
    if (!o.placeholder.empty()) label.append(" ").append(o.placeholder);
    out += help_entry(label, help_of(o), o.example);
  }
  return out + help_entry("--", kEndOfOptions, {});
}

std::string manual_option_list() {
  std::string out;
  for (const OptionEntry& o : option_table()) out += manual_entry(o);
  return out + ".TP\n.B \\-\\-\n" + roff_lines(capitalised(std::string(kEndOfOptions)));
}

std::string completion_option_block() {
  std::string words;
  for (const OptionEntry& o : option_table()) {
    words += std::string(o.name) + " ";
    if (!o.alias.empty()) words += std::string(o.alias) + " ";
  }
  // The block reads $cur, $prev and $names without setting them and uses local and return, so it
  // must sit in a bash function that has them set.
  std::string out = "  local options=\"" + words + "--\"\n";
  out += "  case $prev in\n";
  out += "    " + completed_as(Completion::Directory, false) + ")\n";
  out += "      COMPREPLY=($(compgen -d -- \"$cur\"))\n      return ;;\n";
  out += "    " + completed_as(Completion::InputName, false) + ")\n";
  // The typed prefix is raised to upper case before matching. A name ending in "(" is offered as
  // it is, any other with "=" after it, and nospace lets the user type on right there.
  out += "      local upper=${cur^^} n\n      COMPREPLY=()\n      for n in $names; do\n"
         "        [[ $n == \"$upper\"* ]] || continue\n"
         "        [[ $n == *\"(\" ]] && COMPREPLY+=(\"$n\") || COMPREPLY+=(\"$n=\")\n      done\n"
         "      compopt -o nospace 2>/dev/null\n      return ;;\n";
  out += "    " + completed_as(Completion::Jobs, false) + ")\n";
  out += "      COMPREPLY=($(compgen -W \"1 2 4 8 $(nproc 2>/dev/null)\" -- \"$cur\"))\n      return ;;\n";
  out += "    " + completed_as(Completion::Nothing, true) + ")\n";
  out += "      COMPREPLY=()  # a number: nothing to offer\n      return ;;\n";
  return out + "  esac\n";
}

}  // namespace pyrald
