/*
 * Composes part files and writes them out, then finds them, reads them back and takes their text
 * apart. part_text joins the first line, the escaped study fields, the digest and the rows, and
 * write_part_file stores the result. For a merge, read_part_files picks the files by name and
 * loads their bytes, which parse_part_line and parse_csv then split up. Writers and parsers mirror
 * each other, so a change of format has to be made on both sides. The parsers report bad text by
 * returning false, while trouble with files and directories is fatal.
 */
#include "studies/part_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "io/fatal.h"
#include "io/sha256.h"
#include "io/stop_signal.h"
#include "platform/files.h"

namespace pyrald {

namespace fs = std::filesystem;

// Only the start is shifted: a range counted from 0 with its end left out has the same end as one
// counted from 1 with its end included. So [10, 20) of 40 reads "11 to 20 of 40", and the empty
// [10, 10) reads "11 to 10".
std::string part_line(std::string_view kind, std::string_view unit, SweepShard shard, SweepTaskRange range,
                      std::size_t total) {
  return "pyrald " + std::string(kind) + " part " + std::to_string(shard.index) + " of " +
         std::to_string(shard.count) + ": " + std::string(unit) + " " + std::to_string(range.first + 1) + " to " +
         std::to_string(range.end) + " of " + std::to_string(total) + "\r\n";
}

namespace {

// A study field's value on one line: no CR or LF in it, backslashes doubled.
std::string escaped(std::string_view value) {
  std::string out;
  for (const char c : value) {
    // Doubling backslashes keeps the escape reversible: a backslash and an n in the value become
    // two backslashes and an n, a line feed one backslash and an n.
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

std::string part_text(const PartFormat& format, SweepShard shard, SweepTaskRange range, std::size_t total,
                      const StudyIdentity& study, std::string_view rows) {
  std::string head = part_line(format.kind, format.unit, shard, range, total);
  // Names go out unescaped. The reader accepts only lower-case letters, digits and underscores in
  // them, and takes kPartDigestName as the end of the study lines, so no field may use that name.
  for (const auto& [name, value] : study.fields) head += name + ": " + escaped(value) + "\r\n";
  const std::string digest = sha256_hex(head + std::string(rows));
  return head + std::string(kPartDigestName) + ": " + digest + "\r\n" + std::string(rows);
}

// take and number each eat what they match from the front of line, and the && chain stops at the
// first mismatch. On false, p may already be partly filled.
bool parse_part_line(std::string_view line, std::string_view kind, std::string_view unit, PartLine& p) {
  auto take = [&line](std::string_view word) {
    if (!line.starts_with(word)) return false;
    line.remove_prefix(word.size());
    return true;
  };
  auto number = [&line](long long& v) {
    std::size_t n = 0;
    while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
    if (!whole_number(line.substr(0, n), v)) return false;
    line.remove_prefix(n);
    return true;
  };
  long long first = 0;
  // line.empty() refuses trailing text. Testing first - 1 <= p.end, and not first <= p.end, lets a
  // part without work through, such as "11 to 10".
  if (!(take("pyrald ") && take(kind) && take(" part ") && number(p.index) && take(" of ") && number(p.count) &&
        take(": ") && take(unit) && take(" ") && number(first) && take(" to ") && number(p.end) &&
        take(" of ") && number(p.total) && line.empty() && p.index >= 1 && p.index <= p.count && first >= 1 &&
        first - 1 <= p.end && p.end <= p.total))
    return false;
  p.first = first - 1;
  return true;
}

std::string part_file_name(std::string_view prefix, SweepShard shard) {
  return std::string(prefix) + "-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) + ".csv";
}

bool is_part_file_name(std::string_view name, std::string_view prefix) {
  // The length test keeps prefix and ".csv" from overlapping and leaves at least two characters
  // between them, so front() below has something to read.
  if (!name.starts_with(prefix) || !name.ends_with(".csv") || name.size() <= prefix.size() + 5) return false;
  name = name.substr(prefix.size(), name.size() - prefix.size() - 4);  // -I-of-N
  if (name.front() != '-') return false;
  name.remove_prefix(1);
  // For sweep-part-2-of-4.csv "2-of-4" is left here, giving i = 2 and n = 4; 5-of-4 is refused by
  // i <= n.
  const std::size_t of = name.find("-of-");
  long long i = 0, n = 0;
  return of != std::string_view::npos && whole_number(name.substr(0, of), i) &&
         whole_number(name.substr(of + 4), n) && i >= 1 && i <= n;
}

// Each pass of the outer loop reads one record. An empty text gives no records and true, so a
// caller that needs a header has to test for it.
bool parse_csv(std::string_view text, std::vector<CsvRecord>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRecord r;
    const std::size_t start = i;
    std::string field;
    bool quoted = false, ended = false;
    while (i < text.size() && !ended) {
      const char c = text[i];
      if (quoted) {
        // Tested before the closing quote, since a doubled quote stands for one quote character:
        // "a""b" reads as a"b.
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          i += 2;
        } else {
          if (c == '"') quoted = false;
          else field += c;
          ++i;
        }
      } else if (c == '"' && field.empty()) {
        // Only a quote at the start of a field opens quoting; one after other characters is kept
        // as plain text.
        quoted = true;
        ++i;
      } else if (c == ',') {
        r.fields.push_back(std::move(field));
        field.clear();
        ++i;
      } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        // Reached only outside quotes, so a CR LF inside a quoted field stays part of its value.
        i += 2;
        ended = true;
      } else {
        field += c;
        ++i;
      }
    }
    // The text ran out before a CR LF, be it in a quoted field or in a last line without its
    // ending. Records completed earlier stay in out.
    if (!ended) return false;
    r.fields.push_back(std::move(field));
    // Includes the closing CR LF and points into text, which has to outlive the records.
    r.raw = text.substr(start, i - start);
    out.push_back(std::move(r));
  }
  return true;
}

bool read_csv_real(const std::string& s, float& v) {
  v = 0;
  if (s.empty()) return true;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number has to fill the whole field: "1.5x" stops short of the end and fails, as does a
  // value out of float's range.
  return ec == std::errc() && end == s.data() + s.size();
}

void check_part_file(const OutputFiles& files, const std::string& dir, const std::string& name,
                     std::string_view role) {
  // The directory as any export's (it may be created); in it only this part's file is ours.
  files.check_directory(dir, "part directory", role, [](std::string_view) { return false; });
  std::error_code ec;
  // A directory not there yet cannot hold a file of this name, so the check is skipped. The error
  // code keeps is_directory from throwing.
  if (fs::is_directory(dir, ec)) files.check_file((fs::path(dir) / name).string(), role);
}

void write_part_file(OutputFiles& files, const std::string& dir, const std::string& name, std::string_view bytes,
                     std::string_view role) {
  files.make_directory(dir, "part directory");
  files.write_file((fs::path(dir) / name).string(), bytes, role);
}

namespace {

constexpr std::string_view kPartFile = "part file";

// What a name that is not a regular file is: a FIFO waits for a writer when
// opened, a device may never end.
std::string_view not_regular(platform::NodeKind kind) {
  using platform::NodeKind;
  // An empty answer means a regular file, which is what the callers test for.
  switch (kind) {
    case NodeKind::regular: return {};
    case NodeKind::directory: return "is a directory, not a file";
    case NodeKind::fifo: return "is a FIFO, not a regular file";
    case NodeKind::char_device:
    case NodeKind::block_device: return "is a device, not a regular file";
    default: return "is not a regular file";
  }
}

}  // namespace

std::string read_part_file(const std::string& path) {
  const platform::PathStatus st = platform::path_status(path);
  if (st.kind == platform::NodeKind::none) fail_errno(path, 0, "cannot open", st.error, kPartFile);
  if (!not_regular(st.kind).empty()) fail(path, 0, not_regular(st.kind), {}, kPartFile);
  // Without waiting, and checked again once open: the name may have been
  // given to a FIFO meanwhile.
  int fd;
  // A signal may interrupt the opening: stop_if_signalled looks whether the run is to end, and
  // otherwise the opening is tried again.
  while ((fd = platform::open_for_reading_at_once(path)) < 0) {
    if (errno != EINTR) fail_errno(path, 0, "cannot open", errno, kPartFile);
    stop_if_signalled("while opening the part file", path);
  }
  // Closes the descriptor however the scope is left, by return or by exception.
  struct Closer {
    int fd;
    ~Closer() { platform::close_descriptor(fd); }
  } closer{fd};
  const platform::NodeKind opened = platform::descriptor_kind(fd);
  if (opened == platform::NodeKind::none) fail_errno(path, 0, "cannot read", errno, kPartFile);
  if (!not_regular(opened).empty()) fail(path, 0, not_regular(opened), {}, kPartFile);
  std::string bytes;
  std::size_t line_start = 0;
  long line = 1;
  char block[1 << 16];
  for (;;) {
    const long got = platform::read_some(fd, block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) fail_errno(path, 0, "read failed", errno, kPartFile);
      stop_if_signalled("while reading the part file", path);
      continue;
    }
    // Only the new bytes are searched for line ends; line_start and line carry over from block to
    // block.
    const std::size_t from = bytes.size();
    bytes.append(block, static_cast<std::size_t>(got));
    // After this loop bytes.size() - line_start is the length of the unfinished line. A file
    // without line ends, read in full blocks of 65,536 bytes, passes at 16 blocks (1,048,576
    // bytes) and is refused at the 17th.
    for (std::size_t k = from; k < bytes.size(); ++k) {
      if (bytes[k] != '\n') continue;
      line_start = k + 1;
      ++line;
    }
    // A file of zeros (or any file without line ends) is not read whole.
    if (bytes.size() - line_start > kLongestPartLine)
      fail(path, 0,
           "line " + std::to_string(line) + " is longer than " + std::to_string(kLongestPartLine) +
               " bytes: not a part file",
           {}, kPartFile);
  }
  return bytes;
}

// The directories keep the order given and the names are sorted within each. Finding no part files
// is not an error here: the result is just empty.
std::vector<std::pair<std::string, std::string>> read_part_files(const std::vector<std::string>& dirs,
                                                                 std::string_view prefix) {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, "part directory");
    std::vector<fs::path> found;
    // Neither the constructor nor increment(ec) throws on a read error; both leave it in ec, which
    // ends the loop and is reported after it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (is_part_file_name(it->path().filename().string(), prefix)) found.push_back(it->path());
    if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, "part directory");
    // Directory order is unspecified, so sorting makes the result repeatable. Names compare as
    // text: 10-of-12 comes before 2-of-12.
    std::sort(found.begin(), found.end());
    for (const fs::path& f : found) parts.emplace_back(f.string(), read_part_file(f.string()));
  }
  return parts;
}

}  // namespace pyrald
