// The formatted writer: turns a layout text such as "(1X,I4,2X,20A4)" and a
// list of values into records. Layout texts are the program's own, written out
// at each call site; each is parsed once and found again by its address.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "io/field_editing.h"
#include "io/layout.h"
#include "io/real_field_in_record.h"
#include "io/units.h"

namespace pyrald {

// Text held in 4-character words: each word is one character item, so the 80
// characters of a title are the 20 items of "(20A4)".
struct Words {
  std::string_view s;
};
inline Words words(const char (&buf)[80]) { return Words{std::string_view(buf, 80)}; }

// One value of a write list.
struct Item {
  enum class Kind { Integer, Real, Text } kind;
  int32_t i = 0;
  float r = 0;
  std::string_view s;
};

// Parses a layout text (see io/layout.h). Malformed or unsupported layouts throw std::logic_error:
// they can only come from a coding error.
std::shared_ptr<const Layout> parse_layout(std::string_view text);

// A layout text fixed when the program is compiled: a string literal (or a
// constexpr character array) enclosed in parentheses. Such a text lives, unchanged,
// for the whole run, so its address identifies it and the writer never reads
// it again after parsing it once.
class LayoutText {
 public:
  template <std::size_t N>
  consteval LayoutText(const char (&text)[N]) : text_(text, N - 1) {
    // Each check reads the text, which only compiles for constant texts.
    if (N < 3 || text[N - 1] != '\0') throw "a layout text is a string literal";
    for (std::size_t k = 0; k + 1 < N; ++k)
      if (text[k] == '\0') throw "a layout text holds no NUL character";
    if (text[0] != '(' || text[N - 2] != ')') throw "a layout text is enclosed in parentheses";
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// The widest record the program writes is a plot line of 132 columns; a layout
// that builds one many times wider is a coding error.
inline constexpr std::size_t kMaxRecordColumns = 1024;

// The characters of the record being built. Every column not yet written in
// the current record is blank, so a record starts out blank without clearing
// the whole buffer; so are the columns of slack after the widest record,
// into which a real field at its end may write blanks.
struct RecordBuffer {
  RecordBuffer();
  char col[kMaxRecordColumns + kRecordSlack];
};

// Builds the records of one write statement: the one interpreter of parsed
// layouts. Items may be handed over one at a time; finish() emits the record
// in progress. A compiled layout puts each item straight into its slot; the
// rest are walked operation by operation, to the same records.
class Statement {
 public:
  using Emit = std::function<void(std::string_view record)>;
  // Records go to emit (tests, tools).
  Statement(std::shared_ptr<const Layout> layout, Emit emit);
  // Records go to an output unit, built in a buffer the caller keeps.
  Statement(const Layout& layout, OutputUnit& out, RecordBuffer& buffer)
      : layout_(layout), compiled_(layout.compiled.get()), out_(&out), buf_(buffer) {}
  // A write that stopped half-way (a coding error or a failed write) leaves
  // the buffer blank for the next one.
  ~Statement() {
    if (hwm_ > 0) std::memset(buf_.col, ' ', hwm_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void put(const Item& item);
  void put(int32_t value);
  void put(float value);
  void put(std::string_view text);
  // The elements in order, as put one by one.
  void put(std::span<const float> values);
  void put(const Words& words);  // its 4-character words, as put one by one
  void finish();

 private:
  using Slot = CompiledLayout::Slot;
  const Slot& slot_for_item();  // the next slot, after the actions before it
  void put_text_in(const Slot& s, std::string_view text);  // into the slot just entered
  const Slot& enter_slot(const Slot& s);  // the actions before s, a new pass at the end of one
  void run_actions(uint32_t begin, uint32_t end);
  void run_actions_of_field(const Slot& s) { run_actions(s.actions_begin, s.field_actions_end); }
  const LayoutOp& next_data_descriptor();  // a new record when the layout is used up
  void run_until_data_or_end();  // acts on text, X and / up to the next data descriptor
  void end_record();
  char* field(std::size_t width);  // the next width columns, advanced over
  void check_width(std::size_t end) const;  // a coding error beyond the widest record
  [[noreturn]] void refuse(const char* why) const;

  std::shared_ptr<const Layout> owned_layout_;
  std::unique_ptr<RecordBuffer> owned_buffer_;
  Emit emit_;
  const Layout& layout_;
  const CompiledLayout* compiled_;
  OutputUnit* out_ = nullptr;
  RecordBuffer& buf_;
  std::size_t pos_ = 0;  // 0-based column of the next character
  std::size_t hwm_ = 0;  // columns in the record so far
  std::size_t pc_ = 0;   // next operation of the layout, or next slot of a compiled one
  int group_reps_ = 0;   // repeats left of the group being walked (groups do not nest)
  bool in_group_ = false;
  bool finished_ = false;
};

// Records of one write without a unit: what tests and tools look at.
std::vector<std::string> format_records(std::string_view layout, std::span<const Item> items);

class Writer {
 public:
  explicit Writer(Units& units) : units_(units) {}
  // The parsed form of a layout text, parsed on its first use.
  const Layout& layout(LayoutText text) {
    const char* key = text.text().data();
    const Slot& first = slots_[slot_of(key, slots_.size())];
    if (first.key == key) return *first.layout;  // the usual case, seen at once
    return find_or_parse(key, text.text());
  }

  template <typename... Args>
  void write(int unit, LayoutText layout_text, const Args&... args) {
    OutputUnit& out = units_.out(unit);
    if (!out.begin_statement()) {
      // Nothing is edited, but a NaN or an infinity is still noted.
      if (out.discards()) (note_non_finite(out, args), ...);
      return;
    }
    Statement st(layout(layout_text), out, buffer_);
    Items items(st);
    (items.add(args), ...);
    items.flush();
    st.finish();
  }

 private:
  // The items of a write as they are handed over, with runs of reals gathered
  // to be put in one call, as an array.
  class Items {
   public:
    explicit Items(Statement& st) : st_(st) {}
    void add(float v) {
      if (n_ == kRun) flush();
      run_[n_++] = v;
    }
    template <typename T>
    void add(const T& v) {
      flush();
      Writer::add(st_, v);
    }
    void flush() {
      if (n_ > 0) st_.put(std::span<const float>(run_, n_));
      n_ = 0;
    }

   private:
    static constexpr std::size_t kRun = 32;
    Statement& st_;
    float run_[kRun];
    std::size_t n_ = 0;
  };

  static void add(Statement& st, int32_t v) { st.put(v); }
  static void add(Statement& st, float v) { st.put(v); }
  static void add(Statement& st, std::string_view v) { st.put(v); }
  static void add(Statement& st, const std::string& v) { add(st, std::string_view(v)); }
  static void add(Statement& st, const char* v) { add(st, std::string_view(v)); }
  // Arrays stand for their elements in order.
  static void add(Statement& st, std::span<const float> v) { st.put(v); }
  static void add(Statement& st, std::span<const int32_t> v) { for (int32_t x : v) add(st, x); }
  static void add(Statement& st, const Words& w) { st.put(w); }
  template <typename T>
  static void note_non_finite(OutputUnit& out, const T& v) {
    if constexpr (std::is_same_v<T, float>) {
      if (!std::isfinite(v)) out.count_non_finite();
    } else if constexpr (std::is_convertible_v<const T&, std::span<const float>>) {
      for (float x : std::span<const float>(v))
        if (!std::isfinite(x)) out.count_non_finite();
    }
  }
  // A double or long double must be rounded to float by the caller.
  static void add(Statement&, double) = delete;
  static void add(Statement&, long double) = delete;

  const Layout& find_or_parse(const char* key, std::string_view text);
  const Layout& parse_and_keep(const char* key, std::string_view text);
  static std::size_t slot_of(const char* key, std::size_t slots) {
    // Fibonacci hashing of the address; slots is a power of two.
    const auto a = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
  }

  // Parsed layouts by the address of their text: open addressing, at most
  // half full.
  struct Slot {
    const char* key = nullptr;
    const Layout* layout = nullptr;
  };
  Units& units_;
  std::vector<Slot> slots_ = std::vector<Slot>(256);
  std::size_t used_slots_ = 0;
  std::vector<std::shared_ptr<const Layout>> parsed_;
  RecordBuffer buffer_;
};

}  // namespace pyrald
