// Whether a record may be compared as bytes (memcmp) and mean what a
// comparison of its fields means: every byte belongs to a field, so that no
// padding of unknown content takes part, and it holds no pointer.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace pyrald {

// True for a record whose bytes are all fields; for any other the call is no
// constant expression (a byte of padding read while compiling is
// indeterminate, and a pointer cannot be cast to bytes then), so that a
// static_assert on it fails to compile.
template <typename T>
constexpr bool every_byte_in_a_field() {
  static_assert(std::is_trivially_copyable_v<T>, "copied and compared as bytes");
  const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(T{});
  std::size_t read = 0;
  for (unsigned char b : bytes) read += b * 0u + 1u;  // each byte read
  return read == sizeof(T);
}

}  // namespace pyrald
