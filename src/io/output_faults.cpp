/*
 * Plans failures of output calls from a text in an environment variable, such as
 * "write:3:ENOSPC,sync:1:EIO". Parsing keeps at most one planted error per kind of call. After
 * that, next() counts the calls of each kind and gives the errno when the planted count is
 * reached.
 */
#include "io/output_faults.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/files.h"

namespace pyrald {
namespace {

constexpr std::pair<std::string_view, OutputFaults::Call> kCalls[] = {
    {"write", OutputFaults::kWrite}, {"sync", OutputFaults::kSync}, {"rename", OutputFaults::kRename}};
const std::pair<std::string_view, int> kErrnos[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EDQUOT", platform::kQuotaExceeded},
                                                        {"EFBIG", EFBIG},   {"EXDEV", EXDEV}, {"EPERM", EPERM},
                                                        {"EACCES", EACCES}};

// Cuts the field off the front of 'text'; without a separator it takes everything and leaves
// 'text' empty, which ends the loop in parse().
std::string_view next_field(std::string_view& text, char sep) {
  const std::size_t at = text.find(sep);
  const std::string_view field = text.substr(0, at);
  text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return field;
}

}  // namespace

bool OutputFaults::parse(std::string_view text, OutputFaults& into, std::string& error) {
  while (!text.empty()) {
    std::string_view item = next_field(text, ',');
    const std::string whole(item);
    // The errno is all that remains, so a surplus colon stays in it and fails the look-up.
    const std::string_view call = next_field(item, ':'), count = next_field(item, ':'), err = item;
    const auto* c = std::find_if(std::begin(kCalls), std::end(kCalls), [&](auto& k) { return k.first == call; });
    const auto* e = std::find_if(std::begin(kErrnos), std::end(kErrnos), [&](auto& k) { return k.first == err; });
    long n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    // The end check refuses a count like "3x"; an empty count fails in from_chars.
    if (c == std::end(kCalls) || e == std::end(kErrnos) || ec != std::errc() || end != count.data() + count.size() ||
        n < 1) {
      error = "'" + whole + "' is not CALL:N:ERRNO (CALL write, sync or rename; ERRNO such as ENOSPC, EIO, EDQUOT)";
      return false;
    }
    // A later item for the same call replaces the earlier one.
    into.planted_[c->second] = {n, e->second};
  }
  return true;
}

int OutputFaults::next(Call call) {
  const Planted& p = planted_[call];
  const long made = ++made_[call];
  // With write:3:ENOSPC only the third write gets ENOSPC; the second and fourth get 0.
  return p.at != 0 && made == p.at ? p.err : 0;
}

FaultPlan FaultPlan::from_environment() {
  FaultPlan plan;
  const char* text = std::getenv(OutputFaults::kVariable);
  if (!text || !*text) return plan;
  auto faults = std::make_shared<OutputFaults>();
  // After a bad item no faults are handed over, not even those parsed before it.
  if (OutputFaults::parse(text, *faults, plan.error)) plan.faults = std::move(faults);
  return plan;
}

}  // namespace pyrald
