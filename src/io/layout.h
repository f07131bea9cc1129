// Parsed layout texts: a flat program of edit operations with group markers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/real_field_in_record.h"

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

// A layout walked once when it is parsed: every column of a record is then
// known in advance, so each item goes to a fixed slot, with the text, X and /
// that come before it as a short list of actions. Two passes: the whole text,
// then the part taken again while items remain; each ends in a slot without a
// field that holds the actions after the pass's last data descriptor.
struct CompiledLayout {
  struct Action {
    enum class Step : uint8_t { Text, Skip, EndRecord } step;
    uint16_t col = 0;   // Text, Skip: first column
    uint16_t len = 0;   // Text: characters; Skip: columns
    uint32_t text = 0;  // Text: offset in texts
  };
  struct Slot {
    LayoutOp::Code code = LayoutOp::Code::GroupEnd;
    bool end_of_pass = false;
    int16_t w = 0;       // Chars: -1 = the item's length (the last field of its record)
    int16_t d = 0;
    uint16_t col = 0;    // first column of the field
    // Real: this field and the ones right after it that no action comes
    // before, all real (what one array put fills in one go).
    uint16_t real_run = 0;
    // A4: this field and the A4 fields right after it, side by side with no
    // action before them (what the words of a text fill in one copy).
    uint16_t word_run = 0;
    uint32_t actions_begin = 0, actions_end = 0;  // actions before the field
    // Those to run when the field is used: without the X's just before it,
    // which only move the end of the record that the field moves on again
    // (all of them at the end of a pass).
    uint32_t field_actions_end = 0;
    RealFieldShape real;  // Real
  };
  std::string texts;
  std::vector<Action> actions;
  std::vector<Slot> slots;   // the first pass, then the repeated one
  std::size_t again = 0;     // first slot of the repeated pass
};

struct Layout {
  std::string source;
  std::vector<LayoutOp> ops;   // the outer parentheses are not included
  std::size_t reversion = 0;   // where the text is taken again when items remain
  bool has_data = false;
  // Absent when a layout is too large to walk in advance (repeat counts in
  // the thousands), or places a column after a field as wide as its item:
  // such a layout is walked item by item.
  std::shared_ptr<const CompiledLayout> compiled;
};

// The compiled form of a parsed layout, or null (see Layout::compiled).
std::shared_ptr<const CompiledLayout> compile_layout(const Layout& layout);

}  // namespace pyrald
