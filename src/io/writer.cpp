#include "io/writer.h"

#include <algorithm>
#include <stdexcept>

#include "io/layout.h"

namespace pyrald {

Statement::Statement(std::shared_ptr<const Layout> layout, Emit emit)
    : layout_(std::move(layout)), emit_(std::move(emit)) {}

// The widest record the program writes is a plot line of 132 columns; a layout
// that builds one many times wider is a coding error, and one that would fill
// the memory with blanks must not get that far.
constexpr std::size_t kMaxRecordColumns = 1024;

void Statement::check_width(std::size_t end) const {
  if (end > kMaxRecordColumns)
    throw std::logic_error("layout text \"" + layout_->source + "\" builds a record wider than " +
                           std::to_string(kMaxRecordColumns) + " columns");
}

void Statement::put_chars(std::string_view s) {
  check_width(pos_ + s.size());
  if (rec_.size() < pos_ + s.size()) rec_.resize(pos_ + s.size(), ' ');
  rec_.replace(pos_, s.size(), s);
  pos_ += s.size();
  hwm_ = std::max(hwm_, pos_);
}

void Statement::end_record() {
  rec_.resize(hwm_, ' ');  // columns reached by X only are blanks
  emit_(std::string_view(rec_.data(), hwm_));
  rec_.clear();
  pos_ = 0;
  hwm_ = 0;
}

// Text, X and / act at once; the walk stops at the next data descriptor or at
// the final parenthesis.
void Statement::run_until_data_or_end() {
  const auto& ops = layout_->ops;
  std::size_t& pc = pc_;
  while (pc < ops.size()) {
    const LayoutOp& op = ops[pc];
    switch (op.code) {
      case LayoutOp::Code::Text: put_chars(op.text); ++pc; break;
      case LayoutOp::Code::Skip:
        check_width(pos_ + static_cast<std::size_t>(op.w));
        pos_ += static_cast<std::size_t>(op.w);
        hwm_ = std::max(hwm_, pos_);
        ++pc;
        break;
      case LayoutOp::Code::Slash: end_record(); ++pc; break;
      case LayoutOp::Code::GroupBegin: reps_.push_back(op.repeat); ++pc; break;
      case LayoutOp::Code::GroupEnd:
        if (!reps_.empty() && --reps_.back() > 0) {
          pc = op.match + 1;
        } else {
          if (!reps_.empty()) reps_.pop_back();
          ++pc;
        }
        break;
      default: return;  // a data descriptor
    }
  }
}

void Statement::put(const Item& item) {
  if (finished_) throw std::logic_error("item after the end of a write");
  const auto& ops = layout_->ops;
  run_until_data_or_end();
  if (pc_ >= ops.size()) {
    // Items remain at the final parenthesis: new record, text taken again.
    if (!layout_->has_data)
      throw std::logic_error("layout text \"" + layout_->source + "\" has no data descriptor for its items");
    end_record();
    pc_ = layout_->reversion;
    reps_.clear();
    run_until_data_or_end();
    if (pc_ >= ops.size())
      throw std::logic_error("layout text \"" + layout_->source + "\" repeats a part without data descriptors");
  }
  const LayoutOp& op = ops[pc_];
  switch (op.code) {
    case LayoutOp::Code::Integer:
      if (item.kind != Item::Kind::Integer) break;
      put_chars(edit_integer(item.i, op.w));
      ++pc_;
      return;
    case LayoutOp::Code::Real:
      if (item.kind != Item::Kind::Real) break;
      put_chars(edit_real(item.r, op.w, op.d));
      ++pc_;
      return;
    case LayoutOp::Code::Chars:
      if (item.kind != Item::Kind::Text) break;
      put_chars(edit_text(item.s, op.w));
      ++pc_;
      return;
    default: break;
  }
  static const char* kinds[] = {"an integer", "a real", "a text"};
  throw std::logic_error("layout text \"" + layout_->source + "\" meets " +
                         kinds[static_cast<int>(item.kind)] + " item it cannot edit");
}

void Statement::finish() {
  if (finished_) return;
  finished_ = true;
  // Text after the last used data descriptor is still written.
  run_until_data_or_end();
  end_record();
}

std::vector<std::string> format_records(std::string_view layout, std::span<const Item> items) {
  std::vector<std::string> out;
  Statement st(parse_layout(layout), [&out](std::string_view r) { out.emplace_back(r); });
  for (const Item& it : items) st.put(it);
  st.finish();
  return out;
}

std::shared_ptr<const Layout> Writer::layout(std::string_view text) {
  auto it = cache_.find(text);
  if (it != cache_.end()) return it->second;
  auto parsed = parse_layout(text);
  cache_.emplace(std::string(text), parsed);
  return parsed;
}

}  // namespace pyrald
