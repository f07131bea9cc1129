// Offline check of Fw.d editing over every 32-bit float pattern: each finite
// value is edited by the writer and by an independent derivation (the C
// library's exact decimal expansion with ties rounded toward zero).
//
//   fedit_sweep [W.D ...] [--stride N] [--threads N]
//
// The default fields are 10.1 10.4 8.2; a full sweep of one field takes on the
// order of an hour per core. --stride N checks every N-th pattern only.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "io/writer.h"
#include "support/reference_editing.h"

namespace {

struct Field {
  int w, d;
};

// Magnitudes that print as asterisks, or that are far below the last printed
// digit, need no exact expansion: they edit like a representative value.
float representative(float v, const Field& f) {
  float big = std::pow(10.0f, static_cast<float>(f.w));
  if (std::fabs(v) >= big) return std::copysign(big, v);
  float tiny = std::pow(10.0f, static_cast<float>(-f.d - 3));
  if (v != 0 && std::fabs(v) < tiny) return std::copysign(tiny, v);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Field> fields;
  uint64_t stride = 1;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int k = 1; k < argc; ++k) {
    if (!std::strcmp(argv[k], "--stride") && k + 1 < argc) stride = std::strtoull(argv[++k], nullptr, 10);
    else if (!std::strcmp(argv[k], "--threads") && k + 1 < argc) threads = std::atoi(argv[++k]);
    else {
      Field f{};
      if (std::sscanf(argv[k], "%d.%d", &f.w, &f.d) != 2 || f.w <= f.d || f.d < 0) {
        std::fprintf(stderr, "usage: fedit_sweep [W.D ...] [--stride N] [--threads N]\n");
        return 2;
      }
      fields.push_back(f);
    }
  }
  if (fields.empty()) fields = {{10, 1}, {10, 4}, {8, 2}};
  if (stride == 0) stride = 1;

  std::atomic<uint64_t> mismatches{0}, checked{0};
  for (const Field& f : fields) {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        for (uint64_t bits = t * stride; bits <= 0xffffffffull; bits += stride * threads) {
          uint32_t b = static_cast<uint32_t>(bits);
          float v;
          std::memcpy(&v, &b, 4);
          if (!std::isfinite(v)) continue;
          std::string got = pyrald::edit_real(v, f.w, f.d);
          float r = representative(v, f);
          std::string want = pyrald::testing::reference_edit_real(r, f.w, f.d);
          if (r != v && got != want) want = pyrald::testing::reference_edit_real(v, f.w, f.d);
          checked.fetch_add(1, std::memory_order_relaxed);
          if (got != want && mismatches.fetch_add(1) < 20)
            std::printf("F%d.%d of %.9g (0x%08x): writer '%s', expected '%s'\n", f.w, f.d, v, b,
                        got.c_str(), want.c_str());
        }
      });
    }
    for (auto& th : pool) th.join();
    std::printf("F%d.%d: %llu values checked, %llu mismatches so far\n", f.w, f.d,
                static_cast<unsigned long long>(checked.load()),
                static_cast<unsigned long long>(mismatches.load()));
    std::fflush(stdout);
  }
  return mismatches.load() == 0 ? 0 : 1;
}
