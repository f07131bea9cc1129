// The eight decimal digits of a number below 10^8 in one 64-bit word: two
// look-ups of four digits each in place of a digit loop, whose steps would
// each wait for the one before.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace pyrald {

static_assert(std::endian::native == std::endian::little, "the digits are laid out for a little-endian store");

namespace eight_digits_detail {

// The four digits of every number below 10^4 as the bytes 0 to 9 of a
// 32-bit word, the first digit in the lowest byte (40 KB).
constexpr std::array<uint32_t, 10000> four_digit_groups() {
  std::array<uint32_t, 10000> t{};
  for (uint32_t n = 0; n < 10000; ++n)
    t[n] = (n / 1000) | (n / 100 % 10) << 8 | (n / 10 % 10) << 16 | (n % 10) << 24;
  return t;
}
inline constexpr std::array<uint32_t, 10000> kFourDigitGroups = four_digit_groups();

}  // namespace eight_digits_detail

// The digits of n < 10^8 as the bytes 0 to 9 of a word, leading zeros
// included, the first digit in the lowest byte: stored, they read left to right.
inline uint64_t eight_digits(uint32_t n) {
  using eight_digits_detail::kFourDigitGroups;
  return kFourDigitGroups[n / 10000] | uint64_t{kFourDigitGroups[n % 10000]} << 32;
}

}  // namespace pyrald
