#include "io/fatal.h"

#include <cstring>

#include "platform/files.h"

namespace pyrald {
namespace {

constexpr std::size_t kFirstLineWidth = 80;
// Columns of the message that the first line keeps at least before a long
// file name is shortened instead.
constexpr std::size_t kMinimumMessageRoom = 30;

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

// The message after "pyrald: FILE record N: " broken at blanks into lines of
// at most kFirstLineWidth columns, the later ones indented by two blanks; a
// word wider than a line is cut where the line ends.
std::string wrapped(const std::string& prefix, const std::string& body) {
  std::string out = prefix, line;
  std::size_t room = kFirstLineWidth - prefix.size();
  auto next_line = [&] {
    out += line + "\n  ";
    line.clear();
    room = kFirstLineWidth - 2;
  };
  for (std::size_t at = 0; at < body.size();) {
    std::size_t end = body.find(' ', at);
    if (end == std::string::npos) end = body.size();
    std::string word = body.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > room) next_line();
    else if (!line.empty()) line += ' ';
    while (line.size() + word.size() > room) {
      const std::size_t fits = room - line.size();
      line += word.substr(0, fits);
      word.erase(0, fits);
      next_line();
    }
    line += word;
  }
  return out + line + "\n";
}

std::string error_report(std::string_view file_in, long record, std::string_view problem,
                         std::string_view text_in, std::string_view what) {
  std::string file = printable(file_in);
  std::string text = printable(text_in);
  const bool has_text = !text_in.empty();
  std::string short_text = text, short_file = file;
  std::string line = compose(short_file, record, problem, has_text ? &short_text : nullptr, what);
  // A long quoted text is shortened when that is enough for the line to fit
  // (and given whole below).
  if (has_text && line.size() > kFirstLineWidth && text.size() > line.size() - kFirstLineWidth + 6) {
    short_text = shorten(text, text.size() - (line.size() - kFirstLineWidth), false);
    line = compose(short_file, record, problem, &short_text, what);
  }
  // A long message is wrapped, so that the file name stays whole, as long as
  // the name leaves room for a good part of the message on the first line.
  const std::string prefix = compose(file, record, {}, nullptr, {});
  if (line.size() > kFirstLineWidth && prefix.size() + kMinimumMessageRoom <= kFirstLineWidth)
    line = wrapped(prefix, line.substr(prefix.size()));
  else if (line.size() > kFirstLineWidth) {
    if (has_text && short_text == text) {
      const std::size_t excess = line.size() - kFirstLineWidth;
      short_text = shorten(text, text.size() > excess + 6 ? text.size() - excess : 6, false);
      line = compose(short_file, record, problem, &short_text, what);
    }
    if (line.size() > kFirstLineWidth) {
      const std::size_t excess = line.size() - kFirstLineWidth;
      short_file = shorten(file, file.size() > excess + 8 ? file.size() - excess : 8, true);
      line = compose(short_file, record, problem, has_text ? &short_text : nullptr, what);
    }
  }
  std::string report = line.back() == '\n' ? line : line + "\n";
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
  p += platform::error_text(err);
  throw FatalError(error_report(file, record, p, {}, what), Problem{std::string(file), record, p, {}, std::string(what)});
}

}  // namespace pyrald
