// Fatal errors: a malformed number, an end of file inside a case, a file that
// cannot be opened, read or written. They stop the whole run; the driver closes
// the files (keeping every report line written so far) and exits with status 2.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace pyrald {

// The parts of an error report, for a listing of every problem of a deck.
struct Problem {
  std::string file;
  long record = 0;  // 0: the file as a whole
  std::string problem, text, what;
  bool record_shown = true;  // false: the problem names its records itself ("records 8 to 14 of case 1")
  bool note = false;         // worth knowing, but no problem: a deck check lists it and does not count it
};

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& report, Problem parts = {})
      : std::runtime_error(report), parts_(std::move(parts)) {}
  const Problem& parts() const { return parts_; }

 private:
  Problem parts_;
};

// Builds the error report and throws it. The first line reads
//   "pyrald: FILE record N: PROBLEM 'TEXT' (WHAT)"
// and is kept within 80 columns by wrapping the message onto further lines
// indented by two blanks; only a file name too long to leave room for the
// message is shortened, and then with the quoted
// text; when anything was shortened, further lines give it in full.
// record <= 0 leaves out "record N"; empty text leaves out the quotes.
[[noreturn]] void fail(std::string_view file, long record, std::string_view problem,
                       std::string_view text = {}, std::string_view what = {});

// Same, for a file-level problem where the system's errno explains the cause.
[[noreturn]] void fail_errno(std::string_view file, long record, std::string_view problem,
                             int err, std::string_view what = {});

// Composes the report without throwing (used by fail and by tests).
std::string error_report(std::string_view file, long record, std::string_view problem,
                         std::string_view text, std::string_view what);

}  // namespace pyrald
