// Layout texts: descriptors nHtext, 'text', nX, /, Iw, Fw.d, A, Aw, repeat
// counts before I, F and A, and repeated groups r(...). Anything else is a
// coding error in the program's own texts and is refused loudly.
#include <cctype>
#include <stdexcept>

#include "io/layout.h"
#include "io/writer.h"

namespace pyrald {
namespace {

// A cursor, i_, moves once through the text and each method leaves it just past what it consumed.
// s_ is a view, so the text must outlive the parser; whatever the Layout keeps is copied.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::shared_ptr<const Layout> parse() {
    auto layout = std::make_shared<Layout>();
    layout->source.assign(s_);
    skip_blanks();
    if (!eat('(')) error("a layout text starts with '('");
    std::size_t last_top_group = std::string::npos;
    parse_list(layout->ops, 0, &last_top_group);
    skip_blanks();
    if (i_ != s_.size()) error("text after the closing parenthesis");
    // This is the index of the group's GroupBegin, so a later pass takes the repeat count again.
    // "(I5,2(F8.3))" gives Integer 0, GroupBegin 1, Real 2, GroupEnd 3 and a reversion of 1.
    // Without a group the field keeps its initial value.
    if (last_top_group != std::string::npos) layout->reversion = last_top_group;
    for (const LayoutOp& op : layout->ops) layout->has_data |= op.is_data();
    // Must come last, since compile_layout reads both ops and reversion. The result is null for a
    // layout it cannot compile.
    layout->compiled = compile_layout(*layout);
    return layout;
  }

 private:
  // Parses up to and including the ')' that closes the current list.
  void parse_list(std::vector<LayoutOp>& ops, int depth, std::size_t* last_top_group) {
    bool expect_item = true;  // after '(' or ','
    // Lets one comma follow a slash: "(/,I5)" passes, while "(,I5)" and "(I5,,I3)" are refused.
    bool after_slash = false;
    bool after_comma = false;
    for (;;) {
      skip_blanks();
      if (i_ >= s_.size()) error("missing ')'");
      char c = s_[i_];
      if (c == ')') {
        // Refuses "(I5,)" but lets "()" through; for a group, parse_descriptor refuses the empty
        // list itself.
        if (after_comma) error("empty descriptor");
        ++i_;
        return;
      }
      if (c == ',') {
        if (expect_item && !after_slash) error("empty descriptor");
        ++i_;
        expect_item = true;
        after_slash = false;
        after_comma = true;
        continue;
      }
      after_comma = false;
      if (c == '/') {  // separates as a comma does
        ++i_;
        ops.push_back({LayoutOp::Code::Slash, {}});
        expect_item = true;
        after_slash = true;
        continue;
      }
      after_slash = false;
      if (!expect_item) error("',' expected between descriptors");
      parse_descriptor(ops, depth, last_top_group);
      expect_item = false;
    }
  }

  void parse_descriptor(std::vector<LayoutOp>& ops, int depth, std::size_t* last_top_group) {
    if (s_[i_] == '\'') {
      ops.push_back({LayoutOp::Code::Text, quoted()});
      return;
    }
    // -1 means that no count was written, which keeps "X" (one column) apart from "0X" (refused).
    int count = -1;
    if (std::isdigit(static_cast<unsigned char>(s_[i_]))) count = number();
    skip_blanks();
    if (i_ >= s_.size()) error("descriptor expected");
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
    if (c == 'H') {
      if (count <= 0) error("H needs a character count");
      ++i_;
      // The text is taken by count alone, so it may hold commas, quotes or parentheses: "3Ha,b"
      // gives "a,b". The length is checked first because substr would quietly return a shorter
      // text.
      if (i_ + static_cast<std::size_t>(count) > s_.size()) error("H text runs past the end");
      ops.push_back({LayoutOp::Code::Text, std::string(s_.substr(i_, count))});
      i_ += count;
      return;
    }
    if (c == 'X') {
      ++i_;
      LayoutOp op{LayoutOp::Code::Skip, {}};
      op.w = count < 0 ? 1 : count;
      if (op.w == 0) error("X needs a positive count");
      ops.push_back(op);
      return;
    }
    if (c == '(') {
      // compile_pass keeps a single repeat counter, so deeper nesting would need a stack there
      // too.
      if (depth >= 1) error("groups nest one level at most");
      ++i_;
      // An index and not a reference, because the nested parse_list appends to ops and may move
      // its elements.
      std::size_t begin = ops.size();
      LayoutOp op{LayoutOp::Code::GroupBegin, {}};
      op.repeat = count < 0 ? 1 : count;
      if (op.repeat <= 0) error("a group repeat count must be positive");
      ops.push_back(op);
      parse_list(ops, depth + 1, nullptr);
      if (ops.size() == begin + 1) error("empty group");
      LayoutOp end{LayoutOp::Code::GroupEnd, {}};
      end.match = begin;
      // The two ends point at each other: "2(I3,1X)" from index 0 puts GroupEnd at 3, so the
      // matches are 3 and 0.
      ops[begin].match = ops.size();
      ops.push_back(end);
      // Each later group overwrites this, so the last one wins.
      if (last_top_group) *last_top_group = begin;
      return;
    }
    int repeat = count < 0 ? 1 : count;
    if (repeat <= 0) error("a repeat count must be positive");
    LayoutOp op{LayoutOp::Code::Text, {}};
    ++i_;
    if (c == 'I') {
      op.code = LayoutOp::Code::Integer;
      op.w = width();
    } else if (c == 'F') {
      op.code = LayoutOp::Code::Real;
      op.w = width();
      skip_blanks();
      if (!eat('.')) error("F needs w.d");
      skip_blanks();
      if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) error("F needs w.d");
      op.d = number();
      // The decimal point takes a column of its own: F5.4 passes, F5.5 does not.
      if (op.d >= op.w) error("F width too small for its decimals");
    } else if (c == 'A') {
      op.code = LayoutOp::Code::Chars;
      skip_blanks();
      op.w = (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ? width() : -1;
    } else {
      // Steps back onto the letter so that the reported column points at it.
      --i_;
      error("unsupported descriptor");
    }
    // A repeat before a field is expanded here, so 3I5 becomes three Integer operations; only
    // groups keep a repeat count for later.
    for (int k = 0; k < repeat; ++k) ops.push_back(op);
  }

  int width() {
    skip_blanks();
    if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) error("width expected");
    int w = number();
    if (w <= 0) error("width must be positive");
    return w;
  }

  // Call it with a digit at i_. Blanks between and after digits are skipped, so "1 0X" skips ten
  // columns. The limit is tested at every digit, which keeps v from overflowing and lets widths
  // fit the 16-bit fields of a slot.
  int number() {
    long v = 0;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == ' ')) {
      if (s_[i_] != ' ') v = v * 10 + (s_[i_] - '0');
      if (v > 10000) error("count or width too large");
      ++i_;
    }
    return static_cast<int>(v);
  }

  std::string quoted() {
    std::string out;
    ++i_;
    for (;;) {
      if (i_ >= s_.size()) error("unterminated quoted text");
      if (s_[i_] == '\'') {
        // A doubled quote stands for one quote: 'DON''T' gives DON'T.
        if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
          out.push_back('\'');
          i_ += 2;
          continue;
        }
        ++i_;
        return out;
      }
      out.push_back(s_[i_++]);
    }
  }

  void skip_blanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  [[noreturn]] void error(const char* why) {
    throw std::logic_error("bad layout text \"" + std::string(s_) + "\" at column " +
                           std::to_string(i_ + 1) + ": " + why);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// Slots and actions beyond which a layout is walked item by item instead.
constexpr std::size_t kMaxCompiledSteps = 4096;

// Walks the operations from start to the end as a write does, group repeats
// unrolled, noting the column of every field and text. False when the layout
// cannot be compiled (see Layout::compiled).
bool compile_pass(const Layout& layout, std::size_t start, CompiledLayout& c) {
  using Action = CompiledLayout::Action;
  using Code = LayoutOp::Code;
  const auto& ops = layout.ops;
  std::size_t pos = 0;
  bool open_width = false;  // after a plain A: the columns are the item's
  bool in_group = false;
  int group_reps = 0;
  // The second pass appends to the same arrays; run lengths are worked out only for the slots from
  // here on.
  const std::size_t first_slot = c.slots.size();
  // Collects the actions that come before the next field; the slot is stored when that field is
  // reached.
  CompiledLayout::Slot slot;
  slot.actions_begin = static_cast<uint32_t>(c.actions.size());
  auto placed = [&](std::size_t width) {
    // After a plain A the next column is unknown until the item is written, so whatever needs a
    // column in that record makes the pass fail. A slash clears this.
    if (open_width || pos + width > kMaxRecordColumns) return false;
    pos += width;
    return true;
  };
  // An X only moves the end of the record, which a text after it moves on
  // again.
  auto drop_skips_before_text = [&] {
    // The text carries its own column, so 5X,'AB' needs only a Text at column 5. Stopping at
    // actions_begin protects the actions of earlier slots.
    while (c.actions.size() > slot.actions_begin && c.actions.back().step == Action::Step::Skip)
      c.actions.pop_back();
  };
  for (std::size_t pc = start; pc < ops.size();) {
    // Tested at every operation, since a short text such as 9999(I1) unrolls into thousands of
    // slots. The sum covers both passes.
    if (c.slots.size() + c.actions.size() > kMaxCompiledSteps) return false;
    const LayoutOp& op = ops[pc];
    // Taken before placed() moves pos on, so it is the zero-based column where the operation
    // starts.
    const auto col = static_cast<uint16_t>(pos);
    switch (op.code) {
      case Code::Integer:
      case Code::Real:
      case Code::Chars: {
        const bool plain_a = op.code == Code::Chars && op.w < 0;
        if (!placed(plain_a ? 0 : static_cast<std::size_t>(op.w))) return false;
        open_width = plain_a;
        slot.code = op.code;
        slot.w = static_cast<int16_t>(op.w);
        slot.d = static_cast<int16_t>(op.d);
        slot.col = col;
        if (op.code == Code::Real) slot.real = real_field_shape(op.w, op.d);
        // field_actions_end leaves out the skips right before the field, whose column already
        // accounts for them; actions_end keeps them. For 'AB',3X,F8.2 the field is at column 5,
        // with two actions up to actions_end and one up to field_actions_end.
        slot.actions_end = slot.field_actions_end = static_cast<uint32_t>(c.actions.size());
        while (slot.field_actions_end > slot.actions_begin &&
               c.actions[slot.field_actions_end - 1].step == Action::Step::Skip)
          --slot.field_actions_end;
        c.slots.push_back(slot);
        slot = CompiledLayout::Slot{};
        slot.actions_begin = static_cast<uint32_t>(c.actions.size());
        ++pc;
        break;
      }
      case Code::Text:
        if (!placed(op.text.size())) return false;
        drop_skips_before_text();
        // The offset is the size of texts before the append below, so the order of the two
        // matters.
        c.actions.push_back({Action::Step::Text, col, static_cast<uint16_t>(op.text.size()),
                             static_cast<uint32_t>(c.texts.size())});
        c.texts += op.text;
        ++pc;
        break;
      case Code::Skip:
        if (!placed(static_cast<std::size_t>(op.w))) return false;
        c.actions.push_back({Action::Step::Skip, col, static_cast<uint16_t>(op.w), 0});
        ++pc;
        break;
      case Code::Slash:
        c.actions.push_back({Action::Step::EndRecord, 0, 0, 0});
        pos = 0;
        open_width = false;
        ++pc;
        break;
      case Code::GroupBegin:
        in_group = true;
        group_reps = op.repeat;
        ++pc;
        break;
      case Code::GroupEnd:
        // With a repeat of 2 the first arrival leaves 1 and jumps back to the operation after
        // GroupBegin; the second leaves 0 and goes on. pos is not reset, so 2(I3,1X) has fields at
        // columns 0 and 4.
        if (in_group && --group_reps > 0) {
          pc = op.match + 1;
        } else {
          in_group = false;
          ++pc;
        }
        break;
    }
  }
  // Holds the actions after the last field, and gives each field slot a next slot to look at
  // below.
  slot.end_of_pass = true;
  slot.actions_end = slot.field_actions_end = static_cast<uint32_t>(c.actions.size());
  c.slots.push_back(slot);
  // The pass ends in a slot without a field: every run of reals or words ends before it.
  for (std::size_t i = c.slots.size() - 1; i-- > first_slot;) {
    CompiledLayout::Slot& s = c.slots[i];
    const CompiledLayout::Slot& next = c.slots[i + 1];
    // True as well when only skips lie between the fields, so F8.2,3X,F8.2 is one run of reals. A
    // text or a record end breaks it.
    const bool no_action = next.actions_begin == next.field_actions_end;
    if (s.code == Code::Real) {
      const bool joined = next.code == Code::Real && no_action;
      s.real_run = static_cast<uint16_t>(joined ? next.real_run + 1 : 1);
    } else if (s.code == Code::Chars && s.w == 4) {
      // Words must also touch: in A4,1X,A4 the second starts at column 5, not 4, and begins a new
      // run.
      const bool joined = next.code == Code::Chars && next.w == 4 && no_action && next.col == s.col + 4;
      s.word_run = static_cast<uint16_t>(joined ? next.word_run + 1 : 1);
    }
  }
  return true;
}

}  // namespace

// Lays two passes end to end: the whole layout, then the part from reversion on, again from column
// 0. again is the index of the second pass's first slot. If either pass fails, no compiled form is
// returned.
std::shared_ptr<const CompiledLayout> compile_layout(const Layout& layout) {
  auto c = std::make_shared<CompiledLayout>();
  if (!compile_pass(layout, 0, *c)) return nullptr;
  c->again = c->slots.size();
  if (!compile_pass(layout, layout.reversion, *c)) return nullptr;
  return c;
}

std::shared_ptr<const Layout> parse_layout(std::string_view text) { return Parser(text).parse(); }

}  // namespace pyrald
