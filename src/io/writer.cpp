#include "io/writer.h"

#include <cmath>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "io/layout.h"

namespace pyrald {

RecordBuffer::RecordBuffer() { std::memset(col, ' ', sizeof col); }

Statement::Statement(std::shared_ptr<const Layout> layout, Emit emit)
    : owned_layout_(std::move(layout)),
      owned_buffer_(std::make_unique<RecordBuffer>()),
      emit_(std::move(emit)),
      layout_(*owned_layout_),
      compiled_(layout_.compiled.get()),
      buf_(*owned_buffer_) {}

void Statement::refuse(const char* why) const {
  throw std::logic_error("layout text \"" + layout_.source + "\" " + why);
}

void Statement::check_width(std::size_t end) const {
  if (end > kMaxRecordColumns)
    refuse(("builds a record wider than " + std::to_string(kMaxRecordColumns) + " columns").c_str());
}

char* Statement::field(std::size_t width) {
  check_width(pos_ + width);
  char* at = buf_.col + pos_;
  pos_ += width;
  hwm_ = std::max(hwm_, pos_);
  return at;
}

void Statement::end_record() {
  // Columns reached by X only are blanks already.
  const std::string_view record(buf_.col, hwm_);
  if (out_) out_->put_record(record);
  else emit_(record);
  std::memset(buf_.col, ' ', hwm_);
  pos_ = 0;
  hwm_ = 0;
}

// Text, X and / act at once; the walk stops at the next data descriptor or at
// the final parenthesis.
void Statement::run_until_data_or_end() {
  const auto& ops = layout_.ops;
  while (pc_ < ops.size()) {
    const LayoutOp& op = ops[pc_];
    if (op.is_data()) return;
    switch (op.code) {
      case LayoutOp::Code::Text:
        std::memcpy(field(op.text.size()), op.text.data(), op.text.size());
        ++pc_;
        break;
      case LayoutOp::Code::Skip:
        field(static_cast<std::size_t>(op.w));
        ++pc_;
        break;
      case LayoutOp::Code::Slash: end_record(); ++pc_; break;
      case LayoutOp::Code::GroupBegin:
        in_group_ = true;
        group_reps_ = op.repeat;
        ++pc_;
        break;
      case LayoutOp::Code::GroupEnd:
        if (in_group_ && --group_reps_ > 0) {
          pc_ = op.match + 1;
        } else {
          in_group_ = false;
          ++pc_;
        }
        break;
      default: return;
    }
  }
}

const LayoutOp& Statement::next_data_descriptor() {
  if (finished_) throw std::logic_error("item after the end of a write");
  const auto& ops = layout_.ops;
  if (pc_ < ops.size() && ops[pc_].is_data()) return ops[pc_];
  run_until_data_or_end();
  if (pc_ >= ops.size()) {
    // Items remain at the final parenthesis: new record, text taken again.
    if (!layout_.has_data) refuse("has no data descriptor for its items");
    end_record();
    pc_ = layout_.reversion;
    in_group_ = false;
    run_until_data_or_end();
    if (pc_ >= ops.size()) refuse("repeats a part without data descriptors");
  }
  return ops[pc_];
}

// A compiled layout: the text, X and / before a slot are copied at the
// columns found when it was compiled.
void Statement::run_actions(uint32_t begin, uint32_t end) {
  using Step = CompiledLayout::Action::Step;
  for (uint32_t a = begin; a < end; ++a) {
    const CompiledLayout::Action& act = compiled_->actions[a];
    switch (act.step) {
      case Step::Text:
        std::memcpy(buf_.col + act.col, compiled_->texts.data() + act.text, act.len);
        hwm_ = act.col + act.len;
        break;
      case Step::Skip: hwm_ = act.col + act.len; break;
      case Step::EndRecord: end_record(); break;
    }
  }
}

const Statement::Slot& Statement::enter_slot(const Slot& s) {
  run_actions_of_field(s);
  if (!s.end_of_pass) return s;
  // Items remain at the final parenthesis: new record, text taken again.
  if (!layout_.has_data) refuse("has no data descriptor for its items");
  end_record();
  pc_ = compiled_->again;
  const Slot& again = compiled_->slots[pc_];
  run_actions_of_field(again);
  if (again.end_of_pass) refuse("repeats a part without data descriptors");
  return again;
}

inline const Statement::Slot& Statement::slot_for_item() {
  if (finished_) throw std::logic_error("item after the end of a write");
  const Slot& s = compiled_->slots[pc_];
  if (s.actions_begin == s.field_actions_end && !s.end_of_pass) return s;
  return enter_slot(s);
}

// Each field is edited into blank columns of the record.

void Statement::put(float value) {
  if (compiled_) {
    const Slot& s = slot_for_item();
    if (s.code != LayoutOp::Code::Real) refuse("meets a real item it cannot edit");
    if (edit_real_into_record(buf_.col + s.col, value, s.real) && out_) out_->count_non_finite();
    hwm_ = static_cast<std::size_t>(s.col + s.w);
    ++pc_;
    return;
  }
  const LayoutOp& op = next_data_descriptor();
  if (op.code != LayoutOp::Code::Real) refuse("meets a real item it cannot edit");
  if (edit_real_into_record(field(static_cast<std::size_t>(op.w)), value, op.w, op.d) && out_)
    out_->count_non_finite();
  ++pc_;
}

// A compiled layout takes a run of values in one go: the F fields that follow
// one another without text, X or / between them.
void Statement::put(std::span<const float> values) {
  if (!compiled_) {
    for (float v : values) put(v);
    return;
  }
  for (std::size_t i = 0; i < values.size();) {
    const Slot& first = slot_for_item();
    if (first.code != LayoutOp::Code::Real) refuse("meets a real item it cannot edit");
    const std::size_t n = std::min<std::size_t>(first.real_run, values.size() - i);
    // Kept apart from the members, which the stores into the record could
    // otherwise change as far as the compiler knows.
    char* const col = buf_.col;
    const Slot* const slots = &first;
    const float* const v = values.data() + i;
    long non_finite = 0;
    for (std::size_t j = 0; j < n; ++j) non_finite += edit_real_into_record(col + slots[j].col, v[j], slots[j].real);
    if (out_ && non_finite > 0) out_->count_non_finite(non_finite);
    hwm_ = static_cast<std::size_t>(slots[n - 1].col + slots[n - 1].w);
    pc_ += n;
    i += n;
  }
}

void Statement::put(int32_t value) {
  if (compiled_) {
    const Slot& s = slot_for_item();
    if (s.code != LayoutOp::Code::Integer) refuse("meets an integer item it cannot edit");
    edit_integer_into(buf_.col + s.col, value, s.w);
    hwm_ = static_cast<std::size_t>(s.col + s.w);
    ++pc_;
    return;
  }
  const LayoutOp& op = next_data_descriptor();
  if (op.code != LayoutOp::Code::Integer) refuse("meets an integer item it cannot edit");
  edit_integer_into(field(static_cast<std::size_t>(op.w)), value, op.w);
  ++pc_;
}

void Statement::put(std::string_view text) {
  if (compiled_) {
    const Slot& s = slot_for_item();
    if (s.code != LayoutOp::Code::Chars) refuse("meets a text item it cannot edit");
    put_text_in(s, text);
    return;
  }
  const LayoutOp& op = next_data_descriptor();
  if (op.code != LayoutOp::Code::Chars) refuse("meets a text item it cannot edit");
  // Plain A is as wide as the item.
  const std::size_t w = op.w < 0 ? text.size() : static_cast<std::size_t>(op.w);
  edit_text_into(field(w), text, static_cast<int>(w));
  ++pc_;
}

void Statement::put_text_in(const Slot& s, std::string_view text) {
  const std::size_t w = s.w < 0 ? text.size() : static_cast<std::size_t>(s.w);
  check_width(s.col + w);
  edit_text_into(buf_.col + s.col, text, static_cast<int>(w));
  hwm_ = s.col + w;
  ++pc_;
}

// A compiled layout takes the words of a text in one go, like the reals
// above: the A4 fields side by side, without text, X or / between them, in
// one copy (a title's 20A4).
void Statement::put(const Words& words) {
  const std::string_view s = words.s;
  if (!compiled_) {
    for (std::size_t k = 0; k < s.size(); k += 4) put(s.substr(k, 4));
    return;
  }
  for (std::size_t k = 0; k < s.size();) {
    const Slot& first = slot_for_item();
    if (first.code != LayoutOp::Code::Chars) refuse("meets a text item it cannot edit");
    const std::size_t n = std::min<std::size_t>(first.word_run, (s.size() - k) / 4);
    if (n == 0) {  // a field of another width, or less than a word left
      put_text_in(first, s.substr(k, 4));
      k += 4;
      continue;
    }
    check_width(first.col + 4 * n);
    std::memcpy(buf_.col + first.col, s.data() + k, 4 * n);  // blank fields as wide as the words
    hwm_ = first.col + 4 * n;
    pc_ += n;
    k += 4 * n;
  }
}

void Statement::put(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Integer: return put(item.i);
    case Item::Kind::Real: return put(item.r);
    case Item::Kind::Text: return put(item.s);
  }
}

void Statement::finish() {
  if (finished_) return;
  finished_ = true;
  // Text after the last used data descriptor is still written.
  if (compiled_) {
    const Slot& s = compiled_->slots[pc_];
    if (s.actions_begin != s.actions_end) run_actions(s.actions_begin, s.actions_end);
  } else {
    run_until_data_or_end();
  }
  end_record();
}

std::vector<std::string> format_records(std::string_view layout, std::span<const Item> items) {
  std::vector<std::string> out;
  Statement st(parse_layout(layout), [&out](std::string_view r) { out.emplace_back(r); });
  for (const Item& it : items) st.put(it);
  st.finish();
  return out;
}

const Layout& Writer::find_or_parse(const char* key, std::string_view text) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slot_of(key, slots_.size());; i = (i + 1) & mask) {
    if (slots_[i].key == key) return *slots_[i].layout;
    if (!slots_[i].key) return parse_and_keep(key, text);
  }
}

const Layout& Writer::parse_and_keep(const char* key, std::string_view text) {
  parsed_.push_back(parse_layout(text));
  const Layout* parsed = parsed_.back().get();
  if (2 * (used_slots_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.key) {
        std::size_t i = slot_of(s.key, slots_.size());
        while (slots_[i].key) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
      }
  }
  std::size_t i = slot_of(key, slots_.size());
  while (slots_[i].key) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = {key, parsed};
  ++used_slots_;
  return *parsed;
}

}  // namespace pyrald
