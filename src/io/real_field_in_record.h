// Fw.d editing of a field of a record being built, a word at a time: the
// writer's inner loop. Only the usual case is edited here; the rest goes to
// edit_real_into, which gives the same characters for every value.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "io/eight_digits.h"
#include "io/field_editing.h"
#include "io/powers_of_ten.h"

namespace pyrald {

// Columns after a field into which edit_real_into_record may write blanks.
inline constexpr int kRecordSlack = 8;

namespace real_field_detail {

inline constexpr uint64_t kBlanks = 0x2020202020202020ull;
inline constexpr uint64_t kZeros = 0x3030303030303030ull;

[[gnu::noinline, gnu::cold]] inline void asterisks(char* out, int w) {
  std::memset(out, '*', static_cast<std::size_t>(w));
}

inline void store_word(char* at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

}  // namespace real_field_detail

// Fw.d of value into the w blank columns at out, as edit_real_into edits it.
// The kRecordSlack columns after the field must exist and be blank: the field
// is written in whole words, which may run into them with blanks.
//
// The usual case is edited here: a finite value M * 2^E (M < 2^24, E < 16)
// with at most 7 decimals whose rounded value times 10^d, q, has at most 8
// digits (7 without decimals, so that a sign still fits the word). q is
// M * 10^d (< 2^48) shifted, the bits shifted out rounded (an exact half is
// dropped, so ties go toward zero); its eight digits, computed side by side,
// are split at the point into two words.
inline void edit_real_into_record(char* out, float value, int w, int d) {
  using namespace real_field_detail;
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xff;
  // Exponents from 166 up are values from 2^40 up, infinities and NaNs; d >= w
  // leaves no room for the point and the decimals.
  if (biased >= 166 || static_cast<unsigned>(d) > 7 || w <= d) return edit_real_into(out, value, w, d);
  const uint32_t M = biased ? (bits & 0x7fffff) | 0x800000 : bits & 0x7fffff;
  const int E = biased ? static_cast<int>(biased) - 150 : -149;
  const uint64_t scaled = uint64_t{M} * kPow10[d] << (E > 0 ? E : 0);  // < 2^48 * 2^15
  // From a shift of 49 up, scaled is below half of 2^shift: q is 0, as it is
  // with the shift taken as 63.
  const int shift = E >= 0 ? 0 : E > -63 ? -E : 63;
  const uint64_t dropped = scaled & ((uint64_t{1} << shift) - 1), half = (uint64_t{1} << shift) >> 1;
  const uint64_t q = (scaled >> shift) + (dropped > half);
  if (q >= kPow10[d ? 8 : 7]) return edit_real_into(out, value, w, d);
  const uint64_t digits = eight_digits(static_cast<uint32_t>(q));
  const uint64_t chars = digits | kZeros;
  const int room = w - d - 1;  // columns left of the point
  const bool negative = value < 0;  // -0.0 edits as zero
  const bool sign = negative && q != 0;
  // The whole part's digits, or a lone 0 where it fits beside a column kept for the sign.
  const int significant = 8 - leading_zero_digits(digits);
  const int whole_digits = significant > d ? significant - d : room >= 1 + negative;  // <= 7
  const int used = whole_digits + sign;
  if (used > room) return asterisks(out, w);
  if (used > 0) {
    // The whole part ends the word, blanks before it and the sign.
    const uint64_t blank_part = ~uint64_t{0} >> (8 * whole_digits);
    uint64_t left = ((chars << (8 * d)) & ~blank_part) | (kBlanks & blank_part);
    left ^= (uint64_t{sign} * ('-' ^ ' ')) << (8 * (7 - whole_digits));
    if (room >= 8) {
      store_word(out + room - 8, left);
    } else {  // shifted to start at the field: the columns from the point on are written next
      store_word(out, left >> (8 * (8 - room)));
    }
  }
  out[room] = '.';
  // The decimals, then blanks up to eight columns after the point.
  const uint64_t decimal_part = (uint64_t{1} << (8 * d)) - 1;  // d <= 7
  store_word(out + room + 1, (std::rotr(chars, 64 - 8 * d) & decimal_part) | (kBlanks & ~decimal_part));
}

}  // namespace pyrald
