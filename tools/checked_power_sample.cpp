// Offline check of the checked power: each call site's formula over a large
// seeded sample of its arguments, against the same formula with powl, and
// every float base of the schedule's recovery formula over a range of its
// other arguments. Prints the differences (there must be none) and how often
// the interval could not decide the float and powl was used.
//
//   checked_power_sample [--count N] [--seed S] [--threads T]
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/power_call_sites.h"

int main(int argc, char** argv) {
  long long count = 10000000;
  uint64_t seed = 1;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--count" && k + 1 < argc) count = std::atoll(argv[++k]);
    else if (a == "--seed" && k + 1 < argc) seed = std::strtoull(argv[++k], nullptr, 10);
    else if (a == "--threads" && k + 1 < argc) threads = std::max(1, std::atoi(argv[++k]));
    else {
      std::fprintf(stderr, "usage: checked_power_sample [--count N] [--seed S] [--threads T]\n");
      return 2;
    }
  }
  using namespace pyrald::power_sites;
  long long total_differences = 0;
  for (const Site& site : sites()) {
    // Each thread draws its own share from a seed of its own.
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&, t] { tallies[t] = run_site(site, seed * 1000003 + t, count / threads); });
    for (std::thread& th : pool) th.join();
    Tally sum;
    for (const Tally& t : tallies) {
      sum.calls += t.calls;
      sum.differences += t.differences;
      sum.fallbacks += t.fallbacks;
      if (sum.first_difference.empty()) sum.first_difference = t.first_difference;
    }
    total_differences += sum.differences;
    std::printf("%-26s %12lld calls %6lld differences %6lld fallbacks (%.2f per 10^8)%s%s\n", site.name,
                sum.calls, sum.differences, sum.fallbacks, 1e8 * sum.fallbacks / (double)sum.calls,
                sum.first_difference.empty() ? "" : "  first: ", sum.first_difference.c_str());
    std::fflush(stdout);
  }
  return total_differences == 0 ? 0 : 1;
}
