// The software extended type against the x87 long double of this machine:
// the arithmetic and the conversions bit for bit on seeded samples, the
// functions against glibc's x87 functions. Meaningful only where long double
// is the x87 type (an x86 host); elsewhere skipped.
#include "records/soft_extended.h"

#include <gtest/gtest.h>

#ifdef PYRALD_HAVE_QUADMATH
#include <quadmath.h>
#endif

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace pyrald {
namespace {

constexpr bool kX87 = std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

#define SKIP_WITHOUT_X87() \
  if (!kX87) GTEST_SKIP() << "long double is not the x87 type here: nothing to compare with"

using Rng = std::mt19937_64;

// The x87 value of a software one, exactly, and back.
long double hardware(const SoftExtended& s) {
  if (s.is_nan()) return std::numeric_limits<long double>::quiet_NaN();
  if (!s.is_finite()) return s.negative() ? -HUGE_VALL : HUGE_VALL;
  if (s.is_zero()) return s.negative() ? -0.0L : 0.0L;
  const long double m = std::ldexp(static_cast<long double>(s.significand()), s.exponent() - 63);
  return s.negative() ? -m : m;
}
SoftExtended software(long double v) { return SoftExtended::from_literal(v); }

// Equal as bit patterns (the sign of zero counts), or both NaN.
bool same(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}
bool same_float(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
std::string show(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", v);
  return text;
}

// A long double with a random significand and an exponent in [lo, hi].
long double random_value(Rng& g, int lo, int hi, bool signed_too = true) {
  const uint64_t m = g() | (uint64_t{1} << 63);
  const int e = std::uniform_int_distribution<int>(lo, hi)(g);
  const long double v = std::ldexp(static_cast<long double>(m), e - 63);
  return signed_too && (g() & 1u) ? -v : v;
}
// Near a value of fewer bits, where the rounding to float or double is
// decided: the significand's low `drop` bits at half, half - 1 or half + 1.
long double near_midpoint(Rng& g, int drop, int lo, int hi) {
  uint64_t m = g() | (uint64_t{1} << 63);
  m &= ~((uint64_t{1} << drop) - 1);
  const int which = static_cast<int>(g() % 4);
  m |= uint64_t{1} << (drop - 1);
  if (which == 1) m -= 1;
  if (which == 2) m += 1;
  if (which == 3) m &= ~(uint64_t{1} << (drop - 1));  // a value of drop fewer bits
  const int e = std::uniform_int_distribution<int>(lo, hi)(g);
  const long double v = std::ldexp(static_cast<long double>(m), e - 63);
  return (g() & 1u) ? -v : v;
}
// An operand pair whose exponents are close (cancellation, carries) or far
// (only the sticky bits of the smaller count).
void random_pair(Rng& g, long double& a, long double& b) {
  a = random_value(g, -4000, 4000);
  const int apart = std::uniform_int_distribution<int>(-70, 70)(g);
  int e = 0;
  std::frexp(a, &e);
  b = random_value(g, e + apart - 1, e + apart - 1);
  if (g() % 16 == 0) b = -a;        // an exact zero
  if (g() % 16 == 0) b = a;         // equal operands
}

constexpr int kSamples = 400000;

TEST(SoftExtended, ArithmeticGivesTheX87BitsOnASeededSample) {
  SKIP_WITHOUT_X87();
  Rng g(20270105);
  struct Op {
    const char* name;
    std::function<long double(long double, long double)> hard;
    std::function<SoftExtended(const SoftExtended&, const SoftExtended&)> soft;
  };
  const Op ops[] = {
      {"+", [](long double a, long double b) { return a + b; }, [](const SoftExtended& a, const SoftExtended& b) { return a + b; }},
      {"-", [](long double a, long double b) { return a - b; }, [](const SoftExtended& a, const SoftExtended& b) { return a - b; }},
      {"*", [](long double a, long double b) { return a * b; }, [](const SoftExtended& a, const SoftExtended& b) { return a * b; }},
      {"/", [](long double a, long double b) { return a / b; }, [](const SoftExtended& a, const SoftExtended& b) { return a / b; }},
      {"sqrt", [](long double a, long double) { return sqrtl(fabsl(a)); },
       [](const SoftExtended& a, const SoftExtended&) { return ext_sqrt(ext_fabs(a)); }},
  };
  for (const Op& op : ops) {
    long long differences = 0;
    for (int k = 0; k < kSamples; ++k) {
      long double a, b;
      random_pair(g, a, b);
      if (op.name[0] == '*' || op.name[0] == '/') b = random_value(g, -4000, 4000);
      const long double want = op.hard(a, b);
      const long double got = hardware(op.soft(software(a), software(b)));
      if (!same(want, got) && differences++ < 3)
        ADD_FAILURE() << show(a) << " " << op.name << " " << show(b) << ": x87 " << show(want) << ", software " << show(got);
    }
    EXPECT_EQ(differences, 0) << op.name;
  }
}

// Mixed with float, double and integers as the formulas mix them.
TEST(SoftExtended, MixedOperandsWidenExactly) {
  SKIP_WITHOUT_X87();
  Rng g(11);
  long long differences = 0;
  for (int k = 0; k < kSamples; ++k) {
    const long double a = random_value(g, -60, 60);
    const float f = static_cast<float>(random_value(g, -30, 30));
    const double d = static_cast<double>(random_value(g, -30, 30));
    const int32_t i = static_cast<int32_t>(g());
    const SoftExtended s = software(a);
    differences += !same(a * f + d, hardware(s * f + d));
    differences += !same(f / a - i, hardware(f / s - i));
    differences += !same((long double)f - d * a, hardware(SoftExtended(f) - d * s));
  }
  EXPECT_EQ(differences, 0);
}

TEST(SoftExtended, ConversionsRoundOnceAsX87Does) {
  SKIP_WITHOUT_X87();
  Rng g(20261231);
  long long to_float = 0, to_double = 0, from = 0, to_integer = 0;
  for (int k = 0; k < kSamples; ++k) {
    // ordinary values, midpoints, and the ends of float's and double's range:
    // subnormals, the smallest ones, overflow to infinity
    long double v;
    switch (k % 8) {
      case 0: v = random_value(g, -140, 140); break;
      case 1: v = near_midpoint(g, 40, -150, 129); break;
      case 2: v = near_midpoint(g, 40 + static_cast<int>(g() % 24), -150, -126); break;
      case 3: v = near_midpoint(g, 11, -1080, 1025); break;
      case 4: v = near_midpoint(g, 11 + static_cast<int>(g() % 53), -1076, -1022); break;
      case 5: v = random_value(g, -1100, 1100); break;
      case 6: v = near_midpoint(g, 40, 126, 128); break;
      default: v = random_value(g, -20, 62); break;
    }
    const SoftExtended s = software(v);
    to_float += !same_float(static_cast<float>(v), static_cast<float>(s));
    to_double += !same(static_cast<double>(v), static_cast<double>(static_cast<double>(s)));
    const float f = static_cast<float>(v);
    const double d = static_cast<double>(v);
    from += !same(f, hardware(SoftExtended(f))) + !same(d, hardware(SoftExtended(d)));
    if (std::fabs(v) < 0x1p62L) to_integer += static_cast<int64_t>(v) != static_cast<int64_t>(s);
  }
  EXPECT_EQ(to_float, 0);
  EXPECT_EQ(to_double, 0);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to_integer, 0);
  // the special values
  for (long double v : {0.0L, -0.0L, HUGE_VALL, -HUGE_VALL, std::numeric_limits<long double>::quiet_NaN(),
                        0x1p-149L, 0x1p-150L, 0x1.000002p-150L, 0x1.ffffffp127L, 0x1.fffffefp127L}) {
    EXPECT_TRUE(same_float(static_cast<float>(v), static_cast<float>(software(v)))) << show(v);
    EXPECT_TRUE(same(static_cast<double>(v), static_cast<double>(software(v)))) << show(v);
  }
}

TEST(SoftExtended, ComparisonsAgreeWithX87) {
  SKIP_WITHOUT_X87();
  Rng g(5);
  long long differences = 0;
  for (int k = 0; k < kSamples; ++k) {
    long double a, b;
    random_pair(g, a, b);
    if (k % 50 == 0) a = 0.0L, b = -0.0L;
    const SoftExtended x = software(a), y = software(b);
    differences += (a < b) != (x < y) || (a <= b) != (x <= y) || (a > b) != (x > y) || (a >= b) != (x >= y) ||
                   (a == b) != (x == y) || (a != b) != (x != y);
    differences += (a < 1.5f) != (x < 1.5f) || (2 == a) != (2 == x);
  }
  EXPECT_EQ(differences, 0);
}

// The program's decimal constants: a quad long double's literal rounded to
// 64 bits is the x87 literal (here the x87 literal goes through unchanged,
// and the quad ones, written as __float128, go through the same rounding).
TEST(SoftExtended, DecimalConstantsRoundAsTheX87Literals) {
  SKIP_WITHOUT_X87();
#if defined(__SIZEOF_FLOAT128__)
  struct Constant {
    long double x87;
    __float128 quad;
    const char* text;
  };
#define PYRALD_CONSTANT(v) {v##L, v##Q, #v}
  const Constant constants[] = {
      PYRALD_CONSTANT(0.1), PYRALD_CONSTANT(0.9), PYRALD_CONSTANT(0.01), PYRALD_CONSTANT(0.02425),
      PYRALD_CONSTANT(3.14159265358979323846264338327950288), PYRALD_CONSTANT(3.141592653589793238462643383279502884),
      PYRALD_CONSTANT(3.969683028665376e+01), PYRALD_CONSTANT(2.209460984245205e+02),
      PYRALD_CONSTANT(2.759285104469687e+02), PYRALD_CONSTANT(1.383577518672690e+02),
      PYRALD_CONSTANT(3.066479806614716e+01), PYRALD_CONSTANT(2.506628277459239e+00),
      PYRALD_CONSTANT(5.447609879822406e+01), PYRALD_CONSTANT(1.615858368580409e+02),
      PYRALD_CONSTANT(1.556989798598866e+02), PYRALD_CONSTANT(6.680131188771972e+01),
      PYRALD_CONSTANT(1.328068155288572e+01), PYRALD_CONSTANT(7.784894002430293e-03),
      PYRALD_CONSTANT(3.223964580411365e-01), PYRALD_CONSTANT(2.400758277161838e+00),
      PYRALD_CONSTANT(2.549732539343734e+00), PYRALD_CONSTANT(4.374664141464968e+00),
      PYRALD_CONSTANT(2.938163982698783e+00), PYRALD_CONSTANT(7.784695709041462e-03),
      PYRALD_CONSTANT(3.224671290700398e-01), PYRALD_CONSTANT(2.445134137142996e+00),
      PYRALD_CONSTANT(3.754408661907416e+00), PYRALD_CONSTANT(1e-12),
      // the unit conversions' exact definitions
      PYRALD_CONSTANT(0.3048), PYRALD_CONSTANT(4046.8564224), PYRALD_CONSTANT(0.028316846592),
      PYRALD_CONSTANT(0.158987294928), PYRALD_CONSTANT(6.894757293168), PYRALD_CONSTANT(0.74569987158227022),
      PYRALD_CONSTANT(1.8),
  };
#undef PYRALD_CONSTANT
  for (const Constant& c : constants) {
    // the quad's 113 bits, rounded to nearest even at 64, as from_literal does
    int e = 0;
    __float128 scaled = c.quad;  // scaled by powers of two: exact, and no quad maths library needed
    while (scaled >= 2) scaled /= 2, ++e;
    while (scaled < 1) scaled *= 2, --e;
    for (int i = 0; i < 63; ++i) scaled *= 2;
    const uint64_t whole = static_cast<uint64_t>(scaled);
    const __float128 fraction = scaled - static_cast<__float128>(whole);
    uint64_t rounded = whole;
    if (fraction > 0.5Q || (fraction == 0.5Q && (whole & 1u))) ++rounded;
    EXPECT_EQ(hardware(SoftExtended::from_parts(false, rounded, e)), c.x87) << show(c.x87);
    EXPECT_TRUE(same(hardware(software(c.x87)), c.x87));
  }
  // every constant the program writes so is in the list above
  std::set<std::string> listed;
  for (const Constant& c : constants) listed.insert(c.text);
  const std::regex use(R"(PYRALD_EXT_LITERAL\(([^)]*)\))");
  int seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(PYRALD_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file() || entry.path().filename() == "extended_precision.h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(text.begin(), text.end(), use), end; m != end; ++m, ++seen)
      EXPECT_TRUE(listed.count((*m)[1].str())) << entry.path() << ": " << (*m)[1].str() << " is not checked here";
  }
  EXPECT_GT(seen, 0);
#else
  GTEST_SKIP() << "no __float128 here";
#endif
}

// A formula written with long double, powl or a 1.0L literal compiles on x86
// as before, and on ARM64 in the platform's quad: the sources name ext and the
// ext_ functions instead (records/extended_precision.h).
TEST(SoftExtended, TheSourcesNameNoPlatformLongDouble) {
  const std::regex platform(
      R"(\blong double\b|\b(powl|expl|logl|log10l|sqrtl|atanl|sinl|cosl|fabsl|floorl|ceill|roundl|truncl|ldexpl|erfcl)\s*\(|(\d\.\d*|\.\d+|\d[eE][-+]?\d+|0[xX][0-9a-fA-F.]+[pP][-+]?\d+)L\b)");
  const std::set<std::string> own = {"extended_precision.h", "soft_extended.h", "soft_extended.cpp"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(PYRALD_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file() || own.count(entry.path().filename().string())) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string code = line.substr(0, line.find("//"));
      // the writer refuses a long double outright (io/writer.h)
      if (code.find("= delete") != std::string::npos) continue;
      EXPECT_FALSE(std::regex_search(code, platform)) << entry.path().string() << ":" << n << ": " << line;
    }
  }
}

// Each function on a seeded sample of the arguments the formulas give it.
// glibc's x87 functions are not correctly rounded (log10l is one unit off in
// about half of the calls, erfcl a few), the software ones are where
// settled: so each result is glibc's, or a unit of the last bit from it (a
// few for erfc) and the same float (what a record stores); the unsettled
// calls are counted.
TEST(SoftExtended, FunctionsGiveGlibcsResultsOrItsFloats) {
  SKIP_WITHOUT_X87();
  Rng g(20270106);
  auto log_uniform = [&](long double lo, long double hi) {
    return expl(std::uniform_real_distribution<double>((double)logl(lo), (double)logl(hi))(g));
  };
  auto uniform = [&](double lo, double hi) { return (long double)std::uniform_real_distribution<double>(lo, hi)(g); };
  auto with_low_bits = [&](long double v) { return v * (1.0L + std::ldexp((long double)(g() >> 12), -64)); };
  struct Function {
    const char* name;
    std::function<long double(long double, long double)> hard;
    std::function<SoftExtended(const SoftExtended&, const SoftExtended&)> soft;
    std::function<void(long double&, long double&)> arguments;
    int units = 1;  // of the last bit that glibc's result may be from the correct one
  };
  const Function functions[] = {
      {"pow", [](long double x, long double y) { return powl(x, y); }, [](auto& x, auto& y) { return ext_pow(x, y); },
       [&](long double& x, long double& y) {
         switch (g() % 3) {
           case 0: x = with_low_bits(log_uniform(1e-6L, 1e6L)), y = uniform(-60, 60); break;
           case 1: x = with_low_bits(1.0L + uniform(-0.5, 1.0)), y = (long double)(int)(g() % 121) - 60.5L; break;
           default: x = with_low_bits(log_uniform(1e-3L, 1e3L)), y = (long double)(float)uniform(-3, 3); break;
         }
       }},
      {"exp", [](long double x, long double) { return expl(x); }, [](auto& x, auto&) { return ext_exp(x); },
       [&](long double& x, long double&) { x = with_low_bits(g() % 2 ? uniform(-700, 700) : uniform(-2, 2)); }},
      {"log", [](long double x, long double) { return logl(x); }, [](auto& x, auto&) { return ext_log(x); },
       [&](long double& x, long double&) { x = with_low_bits(g() % 2 ? log_uniform(1e-30L, 1e30L) : 1.0L + uniform(-0.3, 0.3)); }},
      {"log10", [](long double x, long double) { return log10l(x); }, [](auto& x, auto&) { return ext_log10(x); },
       [&](long double& x, long double&) { x = with_low_bits(log_uniform(1e-30L, 1e30L)); }},
      {"atan", [](long double x, long double) { return atanl(x); }, [](auto& x, auto&) { return ext_atan(x); },
       [&](long double& x, long double&) { x = with_low_bits(log_uniform(1e-6L, 1e6L)) * (g() % 2 ? 1 : -1); }},
      {"sin", [](long double x, long double) { return sinl(x); }, [](auto& x, auto&) { return ext_sin(x); },
       [&](long double& x, long double&) { x = with_low_bits(uniform(-3.2, 6.3)); }},
      {"cos", [](long double x, long double) { return cosl(x); }, [](auto& x, auto&) { return ext_cos(x); },
       [&](long double& x, long double&) { x = with_low_bits(uniform(-3.2, 6.3)); }},
      {"erfc", [](long double x, long double) { return erfcl(x); }, [](auto& x, auto&) { return ext_erfc(x); },
       [&](long double& x, long double&) { x = with_low_bits(uniform(-6, 6)); }, 8},  // glibc: within 5 units
  };
  const int samples = 20000;
  for (const Function& f : functions) {
    long long same64 = 0, last_bit = 0, wrong = 0;
    const uint64_t unsettled_before = soft_extended_unsettled();
    for (int k = 0; k < samples; ++k) {
      long double x = 0, y = 0;
      f.arguments(x, y);
      const long double want = f.hard(x, y);
      const long double got = hardware(f.soft(software(x), software(y)));
      if (same(want, got)) {
        ++same64;
      } else if (same_float((float)want, (float)got) && fabsl(want - got) <= f.units * fabsl(nextafterl(want, 0) - want) * 1.0001L) {
        ++last_bit;
      } else if (wrong++ < 3) {
        ADD_FAILURE() << f.name << "(" << show(x) << ", " << show(y) << "): glibc " << show(want) << ", software "
                      << show(got);
      }
    }
    const uint64_t unsettled = soft_extended_unsettled() - unsettled_before;
    std::printf("%-6s %d calls: %lld as glibc's 64 bits, %lld a few units of the last bit apart (the same float), %llu unsettled\n",
                f.name, samples, same64, last_bit, static_cast<unsigned long long>(unsettled));
    EXPECT_EQ(wrong, 0) << f.name;
  }
}

// The quad way (ARM64's long double functions) gives what the 128-bit
// evaluation gives wherever it settles; tried here with GCC's __float128 and
// libquadmath, whose functions are as close as glibc's quad ones.
TEST(SoftExtended, TheQuadWaySettlesOnTheCorrectlyRoundedResult) {
#ifdef PYRALD_HAVE_QUADMATH
  struct Maths {
    static __float128 ldexp(__float128 x, int e) { return ldexpq(x, e); }
    static __float128 frexp(__float128 x, int* e) { return frexpq(x, e); }
    static __float128 trunc(__float128 x) { return truncq(x); }
  };
  using soft_extended_detail::settle_quad;
  using soft_extended_detail::to_quad;
  auto q = [](const SoftExtended& x) { return to_quad<__float128, Maths>(x); };
  struct Function {
    const char* name;
    std::function<__float128(__float128, __float128)> quad;
    std::function<SoftExtended(const SoftExtended&, const SoftExtended&)> soft;
    double lo, hi;
  };
  const Function functions[] = {
      {"pow", [](__float128 x, __float128 y) { return powq(x, y); }, [](auto& x, auto& y) { return ext_pow(x, y); }, 1e-3, 1e3},
      {"exp", [](__float128 x, __float128) { return expq(x); }, [](auto& x, auto&) { return ext_exp(x); }, -700, 700},
      {"log", [](__float128 x, __float128) { return logq(x); }, [](auto& x, auto&) { return ext_log(x); }, 1e-9, 1e9},
      {"log10", [](__float128 x, __float128) { return log10q(x); }, [](auto& x, auto&) { return ext_log10(x); }, 1e-9, 1e9},
      {"atan", [](__float128 x, __float128) { return atanq(x); }, [](auto& x, auto&) { return ext_atan(x); }, -1e4, 1e4},
      {"sin", [](__float128 x, __float128) { return sinq(x); }, [](auto& x, auto&) { return ext_sin(x); }, -3.2, 6.3},
      {"cos", [](__float128 x, __float128) { return cosq(x); }, [](auto& x, auto&) { return ext_cos(x); }, -3.2, 6.3},
      {"erfc", [](__float128 x, __float128) { return erfcq(x); }, [](auto& x, auto&) { return ext_erfc(x); }, -6, 6},
  };
  Rng g(20270107);
  for (const Function& f : functions) {
    std::uniform_real_distribution<double> u(f.lo, f.hi), v(-40, 40);
    long long settled = 0, differences = 0;
    const int samples = 5000;
    for (int k = 0; k < samples; ++k) {
      const SoftExtended x = software((long double)u(g) * (1.0L + std::ldexp((long double)(g() >> 12), -64)));
      const SoftExtended y = software((long double)v(g));
      SoftExtended quick;
      if (!settle_quad<__float128, Maths>(f.quad(q(x), q(y)), quick)) continue;
      ++settled;
      differences += !same(hardware(quick), hardware(f.soft(x, y)));
    }
    EXPECT_EQ(differences, 0) << f.name;
    EXPECT_GT(settled, samples * 99 / 100) << f.name;
  }
#else
  GTEST_SKIP() << "no libquadmath here";
#endif
}

TEST(SoftExtended, SpecialValuesOfTheFunctionsAreCs) {
  SKIP_WITHOUT_X87();
  const long double inf = HUGE_VALL, nan = std::numeric_limits<long double>::quiet_NaN();
  const long double args[] = {0.0L, -0.0L, 1.0L, -1.0L, 2.0L, -2.0L, 0.5L, -0.5L, 3.0L, -3.0L, inf, -inf, nan, 1e-5L};
  for (long double x : args) {
    for (long double y : args) {
      const long double want = powl(x, y), got = hardware(ext_pow(software(x), software(y)));
      // 3**-2 is not exact: glibc's last bit may differ, not the float
      const bool special = std::isnan(want) || std::isinf(want) || want == 0 || fabsl(want) == 1;
      EXPECT_TRUE(special ? same(want, got) : same_float((float)want, (float)got)) << "pow " << show(x) << " " << show(y);
    }
    if (std::isnan(x) || std::isinf(x) || x <= 0) {
      EXPECT_TRUE(same(logl(x), hardware(ext_log(software(x))))) << "log " << show(x);
      EXPECT_TRUE(same(log10l(x), hardware(ext_log10(software(x))))) << "log10 " << show(x);
    }
    if (std::isnan(x) || std::isinf(x)) {
      EXPECT_TRUE(same(expl(x), hardware(ext_exp(software(x))))) << "exp " << show(x);
      EXPECT_TRUE(same(atanl(x), hardware(ext_atan(software(x))))) << "atan " << show(x);
      EXPECT_TRUE(same(erfcl(x), hardware(ext_erfc(software(x))))) << "erfc " << show(x);
    }
  }
  EXPECT_TRUE(same(expl(20000.0L), hardware(ext_exp(software(20000.0L)))));
  EXPECT_TRUE(same(expl(-20000.0L), hardware(ext_exp(software(-20000.0L)))));
}

}  // namespace
}  // namespace pyrald
