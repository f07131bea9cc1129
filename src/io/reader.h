// The free-format reader of the deck's value records, and the fixed-width
// text reads of deck records and console answers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/units.h"

namespace pyrald {

// One target of a free-format read: an integer or a real variable. Arrays are
// handed over as spans and stand for their elements in order.
struct Target {
  enum class Kind { Integer, Real } kind;
  void* p;
};

// Fills targets in order from the next record(s) of the unit (see the reader
// rules in reader.cpp). A null value or an early slash leaves a target as it
// was. A malformed value or an end of file before the list is complete is
// fatal; 'what' names the read in the error report ("depth record").
void read_free(InputUnit& in, std::string_view what, std::span<const Target> targets);

inline void add_targets(std::vector<Target>& t, int32_t& v) { t.push_back({Target::Kind::Integer, &v}); }
inline void add_targets(std::vector<Target>& t, float& v) { t.push_back({Target::Kind::Real, &v}); }
inline void add_targets(std::vector<Target>& t, std::span<float> v) {
  for (float& x : v) t.push_back({Target::Kind::Real, &x});
}
inline void add_targets(std::vector<Target>& t, std::span<int32_t> v) {
  for (int32_t& x : v) t.push_back({Target::Kind::Integer, &x});
}
template <std::size_t N>
void add_targets(std::vector<Target>& t, float (&v)[N]) { add_targets(t, std::span<float>(v)); }

template <typename... Args>
void read_values(InputUnit& in, std::string_view what, Args&... args) {
  std::vector<Target> targets;
  (add_targets(targets, args), ...);
  read_free(in, what, targets);
}

// "(20A4)": the record's first 80 characters, blank-padded. False at end of file.
bool read_words(InputUnit& in, char (&buf)[80]);
// "(A)" into a name: the whole record with trailing blanks removed. False at end of file.
bool read_name(InputUnit& in, std::string& name);

}  // namespace pyrald
