// Parsed layout texts: a flat program of edit operations with group markers.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pyrald {

struct LayoutOp {
  // Data descriptors first, so that telling them from the others is one comparison.
  enum class Code { Integer, Real, Chars, Text, Skip, Slash, GroupBegin, GroupEnd } code;
  std::string text;       // Text
  int w = 0;              // Skip: columns; Integer/Real/Chars: width (Chars: -1 = item's length)
  int d = 0;              // Real: digits after the point
  int repeat = 1;         // GroupBegin: repeat count
  std::size_t match = 0;  // GroupBegin: index of its GroupEnd; GroupEnd: index of its GroupBegin
  bool is_data() const { return code <= Code::Chars; }
};

struct Layout {
  std::string source;
  std::vector<LayoutOp> ops;   // the outer parentheses are not included
  std::size_t reversion = 0;   // where the text is taken again when items remain
  bool has_data = false;
};

}  // namespace pyrald
