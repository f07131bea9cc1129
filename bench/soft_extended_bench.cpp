// The software extended type (src/records/soft_extended.h): the time of each
// operation and function per call, beside the x87 long double where this
// machine has it, and the calls whose 64-bit result could not be settled:
// over a seeded sample of each function and over whole runs (the ten-case
// economic deck, a sweep and a correlated Monte Carlo run) when this build's
// formulas use the software type (an ARM64 build, or PYRALD_SOFT_EXTENDED=ON
// on x86; the x87 build has nothing to settle).
//
//   pyrald_soft_extended_bench
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "cli/driver.h"
#include "records/extended_precision.h"
#include "records/soft_extended.h"
#include "ten_case_deck.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pyrald::SoftExtended;

// A 64-bit significand with a maximum exponent of 16384 marks the x87 80-bit format. A long double
// that is plain double (53 digits) or IEEE quad (113 digits) fails the test, and the hardware
// column is then left out.
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

// Both functions take two arguments so that one timing loop serves every row; the one-argument
// functions ignore the second. Both go through std::function, so its call cost is in both times
// and pulls the ratio of the cheap operations towards 1.
struct Row {
  const char* name;
  std::function<SoftExtended(const SoftExtended&, const SoftExtended&)> soft;
  std::function<long double(long double, long double)> hard;
  double lo, hi;  // the arguments' range
  // Also decides whether the unsettled count is printed: rows of more than 20000 calls show times
  // only.
  int calls;
};

// Nanoseconds a call over `calls` seeded arguments; sink keeps the results.
template <class T, class F>
double per_call(const std::vector<T>& x, const std::vector<T>& y, F f, T& sink) {
  const auto t0 = Clock::now();
  // Adding each result to sink makes the results needed, so the calls cannot be dropped; the time
  // of one addition in T is therefore part of every figure. y must be at least as long as x, and x
  // must not be empty, as its size is the divisor below.
  for (std::size_t i = 0; i < x.size(); ++i) sink = sink + f(x[i], y[i]);
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / x.size();
}

}  // namespace

int main() {
  // The ranges keep arguments inside each function's domain: divisors start at 1, logarithms at
  // 0.001 and square roots at 0.
  const Row rows[] = {
      {"+", [](auto& a, auto& b) { return a + b; }, [](long double a, long double b) { return a + b; }, -1e6, 1e6, 1000000},
      {"*", [](auto& a, auto& b) { return a * b; }, [](long double a, long double b) { return a * b; }, -1e6, 1e6, 1000000},
      {"/", [](auto& a, auto& b) { return a / b; }, [](long double a, long double b) { return a / b; }, 1, 1e6, 1000000},
      {"sqrt", [](auto& a, auto&) { return pyrald::ext_sqrt(a); }, [](long double a, long double) { return sqrtl(a); }, 0, 1e6,
       1000000},
      {"pow", [](auto& a, auto& b) { return pyrald::ext_pow(a, b); }, [](long double a, long double b) { return powl(a, b); },
       0.5, 2, 20000},
      {"exp", [](auto& a, auto&) { return pyrald::ext_exp(a); }, [](long double a, long double) { return expl(a); }, -50, 50,
       20000},
      {"log", [](auto& a, auto&) { return pyrald::ext_log(a); }, [](long double a, long double) { return logl(a); }, 1e-3, 1e3,
       20000},
      {"log10", [](auto& a, auto&) { return pyrald::ext_log10(a); }, [](long double a, long double) { return log10l(a); }, 1e-3,
       1e3, 20000},
      {"atan", [](auto& a, auto&) { return pyrald::ext_atan(a); }, [](long double a, long double) { return atanl(a); }, -1e3,
       1e3, 20000},
      {"erfc", [](auto& a, auto&) { return pyrald::ext_erfc(a); }, [](long double a, long double) { return erfcl(a); }, -6, 6,
       20000},
  };
  std::printf("the software extended type, per call (x87 long double beside it%s):\n", kX87 ? "" : ": none here");
  // One generator runs through all rows, so adding, moving or resizing a row changes the arguments
  // of the rows after it.
  std::mt19937_64 g(20270105);
  for (const Row& r : rows) {
    std::uniform_real_distribution<double> u(r.lo, r.hi), v(-40, 40);
    std::vector<SoftExtended> xs, ys;
    std::vector<long double> xh, yh;
    for (int k = 0; k < r.calls; ++k) {
      // Only pow has a name starting with p, and its exponent comes from -40 to 40. With a base
      // from 0.5 to 2 the results stay between 2^-40 and 2^40. Another row whose name starts with
      // p would get this range too.
      const double x = u(g), y = r.name[0] == 'p' ? v(g) : u(g);
      xs.push_back(x), ys.push_back(y), xh.push_back(x), yh.push_back(y);
    }
    // The counter runs on across rows, so each row reports the difference over its own loop.
    const uint64_t before = pyrald::soft_extended_unsettled();
    SoftExtended s_sink = 0;
    long double h_sink = 0;
    const double soft = per_call(xs, ys, r.soft, s_sink);
    const uint64_t unsettled = pyrald::soft_extended_unsettled() - before;
    const double hard = kX87 ? per_call(xh, yh, r.hard, h_sink) : 0;
    std::printf("  %-6s %9.1f ns", r.name, soft);
    if (kX87) std::printf("  x87 %7.1f ns  %6.1f times", hard, soft / hard);
    if (r.calls <= 20000) std::printf("  %llu of %d calls unsettled", static_cast<unsigned long long>(unsettled), r.calls);
    std::printf("\n");
    // The volatile store makes both sums observable, which keeps the timed loops from being
    // optimised away.
    volatile float keep = static_cast<float>(s_sink) + static_cast<float>(h_sink);  // the results are used
    (void)keep;
  }

  // A plain if, so the whole-run code below is compiled in either build. Returning here comes
  // before the temporary directory is made, so there is nothing to remove.
  if (!std::is_same_v<pyrald::ext, SoftExtended>) {
    std::printf("whole runs: this build's formulas use the x87 long double, nothing to settle "
                "(build with -DPYRALD_SOFT_EXTENDED=ON, or for ARM64, to count)\n");
    return 0;
  }
  const fs::path dir = fs::temp_directory_path() / ("pyrald-soft-extended-bench-" + std::to_string(::getpid()));
  // This call also creates dir, which the runs below write into, so it must come before them.
  const std::string deck = pyrald_bench::write_ten_case_deck(dir, "SETTLED");
  const std::vector<std::vector<std::string>> runs = {
      {deck, (dir / "report.txt").string(), (dir / "plot.txt").string()},
      {"--quiet", "--sweep", (dir / "sweep").string(), "--vary", "PERM=200:800:9", "--vary", "OILPM(1)=20:40:9", deck},
      {"--quiet", "--monte-carlo", (dir / "mc").string(), "--samples", "2000", "--seed", "7", "--dist",
       "PERM=triangular(200,400,700)", "--dist", "OILPM(1)=normal(30,3)", "--correlate", "PERM,OILPM(1)=0.5", deck},
  };
  // Matched to runs by index: keep the same order and number of entries.
  const char* names[] = {"the ten-case deck", "a sweep of 2 x 9 values", "a Monte Carlo run of 2000 samples"};
  std::printf("whole runs in the software type:\n");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const uint64_t before = pyrald::soft_extended_unsettled();
    const auto t0 = Clock::now();
    // A nonzero status is only printed; the remaining runs still go ahead.
    const int status = pyrald::run_program(runs[i]);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("  %-34s %8.3f s  status %d  %llu unsettled calls\n", names[i], s, status,
                static_cast<unsigned long long>(pyrald::soft_extended_unsettled() - before));
  }
  fs::remove_all(dir);
  return 0;
}
