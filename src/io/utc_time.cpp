#include "io/utc_time.h"

#include <chrono>

namespace pyrald {
namespace {

// n as at least two digits (four for a year).
std::string digits(long n, std::size_t width) {
  std::string s = std::to_string(n);
  return std::string(s.size() < width ? width - s.size() : 0, '0') + s;
}

}  // namespace

// By the standard library's calendar, not gmtime_r, which Windows lacks.
std::string utc_now() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{now - day};
  return digits(static_cast<int>(date.year()), 4) + '-' + digits(static_cast<unsigned>(date.month()), 2) + '-' +
         digits(static_cast<unsigned>(date.day()), 2) + 'T' + digits(time.hours().count(), 2) + ':' +
         digits(time.minutes().count(), 2) + ':' + digits(time.seconds().count(), 2) + 'Z';
}

}  // namespace pyrald
