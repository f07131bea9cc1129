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

// A real constant of a record as the reader takes it ("2.5", "-1.E3",
// "0.1D-2", "2.5+3"): false when it is malformed or beyond single precision.
bool parse_real(std::string_view s, float& out);

// An optionally signed integer constant of 32 bits ("-12", "+3"), as the
// reader takes an integer value: false when malformed or out of range.
bool parse_integer(std::string_view s, int32_t& out);

// The targets of one read, kept on the stack unless there are many.
class TargetList {
 public:
  void push_back(const Target& t) {
    if (n_ < kInline) inline_[n_] = t;
    else spill(t);
    ++n_;
  }
  std::span<const Target> view() const {
    return n_ <= kInline ? std::span<const Target>(inline_, n_) : std::span<const Target>(more_);
  }

 private:
  void spill(const Target& t) {
    if (more_.empty()) more_.assign(inline_, inline_ + kInline);
    more_.push_back(t);
  }
  static constexpr std::size_t kInline = 16;
  Target inline_[kInline];
  std::size_t n_ = 0;
  std::vector<Target> more_;
};

template <typename List>
void add_targets(List& t, int32_t& v) { t.push_back({Target::Kind::Integer, &v}); }
template <typename List>
void add_targets(List& t, float& v) { t.push_back({Target::Kind::Real, &v}); }
template <typename List>
void add_targets(List& t, std::span<float> v) {
  for (float& x : v) t.push_back({Target::Kind::Real, &x});
}
template <typename List>
void add_targets(List& t, std::span<int32_t> v) {
  for (int32_t& x : v) t.push_back({Target::Kind::Integer, &x});
}
template <typename List, std::size_t N>
void add_targets(List& t, float (&v)[N]) { add_targets(t, std::span<float>(v)); }

template <typename... Args>
void read_values(InputUnit& in, std::string_view what, Args&... args) {
  TargetList targets;
  (add_targets(targets, args), ...);
  read_free(in, what, targets.view());
}

// "(20A4)": the record's first 80 characters, blank-padded. False at end of file.
bool read_words(InputUnit& in, char (&buf)[80]);
// "(A)" into a name: the whole record with trailing blanks removed. False at end of file.
bool read_name(InputUnit& in, std::string& name);

}  // namespace pyrald
