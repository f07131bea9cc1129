// The eight decimal digits of a number below 10^8 computed side by side in
// one 64-bit word: a few multiplications in place of a digit loop, whose steps
// would each wait for the one before.
#pragma once
#include <bit>
#include <cstdint>

namespace pyrald {

static_assert(std::endian::native == std::endian::little, "the digits are laid out for a little-endian store");

// The digits of n < 10^8 as the bytes 0 to 9 of a word, leading zeros
// included, the first digit in the lowest byte: stored, they read left to right.
inline uint64_t eight_digits(uint32_t n) {
  // Two lanes of 32 bits: the first four digits, then the last four.
  const uint64_t fours = (n / 10000) | (uint64_t{n % 10000} << 32);
  // x / 100 is (x * 5243) >> 19 for every x below 10^4; the lanes stay apart
  // (x * 5243 < 2^32) and the mask drops what the shift brings down from the
  // lane above.
  const uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007Full;
  const uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);  // four lanes of 16 bits, each below 100
  // x / 10 is (x * 103) >> 10 for every x below 100.
  const uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((twos - tens * 10) << 8);
}

// How many digits of the eight_digits word come before its first one that is
// not 0 (8 for 0).
inline int leading_zero_digits(uint64_t digits) {
  return std::countr_zero(digits) / 8;  // 64 bits for 0
}

}  // namespace pyrald
