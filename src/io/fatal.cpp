#include "io/fatal.h"

#include <cstring>

namespace pyrald {
namespace {

constexpr std::size_t kFirstLineWidth = 80;

// Control characters in a deck line would garble the console; show them as '?'.
std::string printable(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

std::string shorten(const std::string& s, std::size_t keep, bool keep_tail) {
  if (s.size() <= keep) return s;
  if (keep <= 3) return std::string("...").substr(0, keep);
  return keep_tail ? "..." + s.substr(s.size() - (keep - 3)) : s.substr(0, keep - 3) + "...";
}

std::string compose(const std::string& file, long record, std::string_view problem,
                    const std::string* text, std::string_view what) {
  std::string line = "pyrald: " + file;
  if (record > 0) line += " record " + std::to_string(record);
  line += ": ";
  line += problem;
  if (text) line += " '" + *text + "'";
  if (!what.empty()) {
    line += " (";
    line += what;
    line += ")";
  }
  return line;
}

}  // namespace

std::string error_report(std::string_view file_in, long record, std::string_view problem,
                         std::string_view text_in, std::string_view what) {
  std::string file = printable(file_in);
  std::string text = printable(text_in);
  const bool has_text = !text_in.empty();
  std::string short_text = text, short_file = file;
  std::string line = compose(short_file, record, problem, has_text ? &short_text : nullptr, what);
  if (line.size() > kFirstLineWidth && has_text) {
    std::size_t excess = line.size() - kFirstLineWidth;
    short_text = shorten(text, text.size() > excess + 6 ? text.size() - excess : 6, false);
    line = compose(short_file, record, problem, &short_text, what);
  }
  if (line.size() > kFirstLineWidth) {
    std::size_t excess = line.size() - kFirstLineWidth;
    short_file = shorten(file, file.size() > excess + 8 ? file.size() - excess : 8, true);
    line = compose(short_file, record, problem, has_text ? &short_text : nullptr, what);
  }
  std::string report = line + "\n";
  if (short_file != file) report += "  file: " + file + "\n";
  if (short_text != text) report += "  text: '" + text + "'\n";
  return report;
}

void fail(std::string_view file, long record, std::string_view problem, std::string_view text,
          std::string_view what) {
  throw FatalError(error_report(file, record, problem, text, what),
                   Problem{std::string(file), record, std::string(problem), std::string(text), std::string(what)});
}

void fail_errno(std::string_view file, long record, std::string_view problem, int err,
                std::string_view what) {
  std::string p(problem);
  p += ": ";
  p += std::strerror(err);
  throw FatalError(error_report(file, record, p, {}, what), Problem{std::string(file), record, p, {}, std::string(what)});
}

}  // namespace pyrald
