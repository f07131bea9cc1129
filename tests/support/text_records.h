// Text helpers shared by the tests: records split at their CR LF, a report's
// records without their carriage control, texts padded to a fixed width,
// byte-for-byte comparison with a golden file, and the deck text of a
// complete reservoir case.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pyrald::testing {

// The records of a file written with CR LF record ends, without their ends.
// Bytes after the last CR LF fail the calling test.
inline std::vector<std::string> split_crlf_records(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return out;
}

// The records of a report without their carriage-control bytes: split at
// every CR LF and at every form feed's FF CR.
inline std::vector<std::string> report_records(const std::string& report) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report.compare(i, 2, "\r\n") == 0 || report.compare(i, 2, "\f\r") == 0) {
      out.emplace_back();
      ++i;
    } else {
      out.back() += report[i];
    }
  }
  return out;
}

// s blank-padded (or cut) to N characters, as a title or label buffer.
template <std::size_t N>
std::array<char, N> padded(std::string_view s) {
  std::array<char, N> t;
  t.fill(' ');
  std::memcpy(t.data(), s.data(), s.size() < N ? s.size() : N);
  return t;
}

// s blank-padded to an 80-column record.
inline std::string pad80(const std::string& s) {
  return s.size() >= 80 ? s : s + std::string(80 - s.size(), ' ');
}

// Fails with the first differing byte and the text around it.
inline void expect_same_bytes(const std::string& got, const std::string& want, const std::string& what) {
  if (got == want) return;
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t from = at < 200 ? 0 : at - 200;
  ADD_FAILURE() << what << ": first difference at byte " << at << " (sizes " << got.size() << " and "
                << want.size() << ")\n--- want:\n"
                << want.substr(from, 300) << "\n--- got:\n"
                << got.substr(from, 300);
}

// The worked example's reservoir records after a title, with the controls
// and the depth record as given.
inline std::string reservoir_case(const std::string& title, const std::string& controls = "0 0 0 0",
                                  const std::string& depth = "1000 500 0") {
  return title + "\n" + controls + "\n" + depth + "\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0\n";
}

}  // namespace pyrald::testing
