// Fw.d editing of a field of a record being built, a word at a time: the
// writer's inner loop, and the same as a string (edit_real). Only the usual
// case is edited here; the rest goes to edit_real_into, which gives the same
// characters for every value.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "io/eight_digits.h"
#include "io/field_editing.h"
#include "io/powers_of_ten.h"

namespace pyrald {

// Columns after a field into which edit_real_into_record may write blanks.
inline constexpr int kRecordSlack = 8;

// What editing a value into an Fw.d field needs to know of the field, worked
// out once for the field rather than for each value. q is the value times
// 10^d rounded.
struct RealFieldShape {
  int w = 0, d = 0;
  // Biased exponents from this one up are edited by edit_real_into: 150 (2^23
  // and up, infinities, NaNs) for a field with 0 to 7 decimals and room for
  // the point, else 0 (every value).
  uint32_t word_exponents = 0;
  int room = 0;               // columns left of the point
  int left_at = 0;            // where the word that ends with the whole part is stored
  unsigned left_shift = 0;    // first shifted right by so many bits, to start at the field
  unsigned whole_shift = 0;   // 8 * d: the digits of q moved past the decimals
  unsigned decimal_turn = 0;  // the digits of q rotated right by so many bits have the decimals from byte 1 on
  uint64_t scale = 0;         // 10^d
  // q up to 8 digits (7 without decimals, so that a sign still fits the
  // word) is edited here ...
  uint64_t limit = 0;
  // ... and fits the field below these (for a value not below 0, and for a
  // negative one, which needs a column for its sign); the rest turn into
  // asterisks.
  uint64_t fits[2] = {0, 0};
  // A lone 0 before the point (a value below 1) takes the word's last
  // column: where it fits beside a column kept for the sign, a mark there
  // keeps the column from being blanked (as fits, by sign).
  uint64_t zero_mark[2] = {0, 0};
  // The word from the point on: the bytes of the decimals, and the rest (the
  // point, the blanks after the decimals).
  uint64_t decimal_part = 0, decimal_rest = 0;
};

constexpr RealFieldShape real_field_shape(int w, int d) {
  RealFieldShape f;
  f.w = w;
  f.d = d;
  if (d < 0 || d > 7 || w <= d) return f;
  f.word_exponents = 150;
  f.room = w - d - 1;
  f.left_at = f.room >= 8 ? f.room - 8 : 0;
  // With no room the word is blank and every column of it is written again.
  f.left_shift = f.room >= 8 ? 0 : f.room == 0 ? 56 : static_cast<unsigned>(8 * (8 - f.room));
  f.whole_shift = static_cast<unsigned>(8 * d);
  f.decimal_turn = static_cast<unsigned>(8 * (7 - d));
  f.scale = kPow10[d];
  f.limit = d ? kPow10[8] : kPow10[7];
  f.fits[0] = std::min(f.room + d < 8 ? kPow10[f.room + d] : f.limit, f.limit);
  f.fits[1] = std::min(f.room == 0 ? 1 : f.room - 1 + d < 8 ? kPow10[f.room - 1 + d] : f.limit, f.limit);  // 0 has no sign
  f.zero_mark[0] = f.room >= 1 ? uint64_t{1} << 56 : 0;
  f.zero_mark[1] = f.room >= 2 ? uint64_t{1} << 56 : 0;
  f.decimal_part = ((uint64_t{1} << (8 * d)) - 1) << 8;
  f.decimal_rest = (0x2020202020202020ull & ~f.decimal_part & ~uint64_t{0xff}) | '.';
  return f;
}

namespace real_field_detail {

inline constexpr uint64_t kZeros = 0x3030303030303030ull;
inline constexpr uint64_t kZeroToBlank = 0x1010101010101010ull;  // '0' ^ ' ' in every byte

// How a value M * 2^-k (k = 150 - biased exponent) is rounded after its
// multiplication by 10^d, for every biased exponent below 150: shifted right
// by k, after 2^(k-1) - 1 is added. From k = 49 up, M * 10^d (< 2^48) is at
// most half of 2^k and q is 0, as it is with k taken as 63. Two tables rather
// than one of pairs, so that each is indexed without a multiplication.
constexpr uint32_t rounding_shift(uint32_t biased) { return std::min(150 - biased, uint32_t{63}); }
constexpr std::array<uint64_t, 150> below_halves() {  // 2^(k-1) - 1
  std::array<uint64_t, 150> t{};
  for (uint32_t biased = 0; biased < 150; ++biased) t[biased] = (uint64_t{1} << (rounding_shift(biased) - 1)) - 1;
  return t;
}
constexpr std::array<uint8_t, 150> rounding_shifts() {  // k
  std::array<uint8_t, 150> t{};
  for (uint32_t biased = 0; biased < 150; ++biased) t[biased] = static_cast<uint8_t>(rounding_shift(biased));
  return t;
}
inline constexpr std::array<uint64_t, 150> kBelowHalf = below_halves();
inline constexpr std::array<uint8_t, 150> kRoundingShift = rounding_shifts();

inline void store_word(char* at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Values outside the usual case: returns whether the value is a NaN or an infinity.
[[gnu::noinline]] inline bool edit_other_real(char* out, float value, const RealFieldShape& f) {
  edit_real_into(out, value, f.w, f.d);
  return !std::isfinite(value);
}

// A q that does not fit the field, or that is too long for a word.
[[gnu::noinline, gnu::cold]] inline bool edit_long_real(char* out, float value, uint64_t q,
                                                        const RealFieldShape& f) {
  if (q >= f.limit) return edit_other_real(out, value, f);
  if (f.w >= 8 && f.w <= 16) {  // the usual widths: two words, the second ending the field
    constexpr uint64_t kAsterisks = 0x2A2A2A2A2A2A2A2Aull;
    store_word(out, kAsterisks);
    store_word(out + f.w - 8, kAsterisks);
  } else {
    std::memset(out, '*', static_cast<std::size_t>(f.w));
  }
  return false;
}


}  // namespace real_field_detail

// Fw.d of value into the w blank columns at out, as edit_real_into edits it;
// returns whether the value is a NaN or an infinity (a result a run warns
// about). The kRecordSlack columns after the field must exist and be blank:
// the field is written in whole words, which may run into them with blanks.
//
// The usual case is edited here: a finite value M * 2^-k below 2^23 (k >= 1;
// a zero or a subnormal taken with k = 150 and the leading bit set is still
// far below the last decimal) whose q has at most 8 digits (7 without
// decimals). q is M * 10^d (< 2^48) shifted right by k, rounded by what is
// shifted out (an exact half is dropped, so ties go toward zero): adding
// 2^(k-1) - 1 first carries into the kept bits just when more than half is
// dropped. Its eight digits are split at the point into two words: the
// whole part with blanks up to its first digit, which is the lowest set bit
// of the word, and the point and the decimals.
inline bool edit_real_into_record(char* out, float value, const RealFieldShape& f) {
  using namespace real_field_detail;
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xff;
  if (biased >= f.word_exponents) return edit_other_real(out, value, f);
  const uint64_t M = (bits | 0x800000) & 0xffffff;
  const uint64_t q = (M * f.scale + kBelowHalf[biased]) >> kRoundingShift[biased];
  const bool negative = bits > 0x80000000u;  // the sign and a magnitude: -0.0 edits as zero
  if (q >= f.fits[negative]) return edit_long_real(out, value, q, f);
  // The word that ends with the whole part: its digits moved past the
  // decimals, the zeros before the first of them (or before the mark of a
  // lone 0) turned into blanks, and the sign in the last of those.
  const uint64_t all_digits = eight_digits(static_cast<uint32_t>(q));
  const uint64_t digits = all_digits << f.whole_shift;
  const uint64_t marked = digits | f.zero_mark[negative];
  const uint64_t blank_part = ((marked & (0 - marked)) - 1) & kZeroToBlank;  // all of it for no digit and no mark
  uint64_t left = (digits | kZeros) ^ blank_part;
  // The last byte of the blank part alone, its 0x10 moved down to 0x01, times
  // what turns its blank into a minus.
  if (negative && q != 0) left ^= ((blank_part ^ (blank_part >> 8)) >> 4) * ('-' ^ ' ');
  store_word(out + f.left_at, left >> f.left_shift);
  // The point, the decimals, then blanks up to eight columns after the point.
  const uint64_t chars = all_digits | kZeros;
  store_word(out + f.room, (std::rotr(chars, static_cast<int>(f.decimal_turn)) & f.decimal_part) | f.decimal_rest);
  return false;
}

inline bool edit_real_into_record(char* out, float value, int w, int d) {
  return edit_real_into_record(out, value, real_field_shape(w, d));
}

// The Fw.d field as a string, edited as the writer edits a field of a record
// (the word-at-a-time path of the usual values included), so that the tests
// and the tools see what the reports get.
inline std::string edit_real(float value, int w, int d) {
  const std::size_t width = static_cast<std::size_t>(std::max(w, 0));
  std::string out(width + kRecordSlack, ' ');
  edit_real_into_record(out.data(), value, w, d);
  if (out.find_first_not_of(' ', width) != std::string::npos)
    throw std::logic_error("Fw.d editing wrote past its field");
  out.resize(width);
  return out;
}

}  // namespace pyrald
