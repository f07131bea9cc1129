// The formatted writer: turns a layout text such as "(1X,I4,2X,20A4)" and a
// list of values into records. Layout texts are the program's own; each is
// parsed once and cached.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/units.h"

namespace pyrald {

// Field editing, exposed for tests and tools.
std::string edit_integer(int32_t value, int w);       // Iw
std::string edit_real(float value, int w, int d);     // Fw.d, ties toward zero
std::string edit_text(std::string_view s, int w);     // Aw (w < 0: plain A)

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

// A parsed layout text. Malformed or unsupported layouts throw std::logic_error:
// they can only come from a coding error.
struct Layout;
std::shared_ptr<const Layout> parse_layout(std::string_view text);

// Builds the records of one write statement. Items may be handed over one at a
// time; finish() emits the record in progress.
class Statement {
 public:
  using Emit = std::function<void(std::string_view record)>;
  Statement(std::shared_ptr<const Layout> layout, Emit emit);
  void put(const Item& item);
  void finish();

 private:
  void run_until_data_or_end();  // acts on text, X and / up to the next data descriptor
  void end_record();
  void put_chars(std::string_view s);
  void check_width(std::size_t end) const;  // a coding error beyond the widest record
  std::shared_ptr<const Layout> layout_;
  Emit emit_;
  std::string rec_;
  std::size_t pos_ = 0;  // 0-based column of the next character
  std::size_t hwm_ = 0;  // columns in the record so far
  std::size_t pc_ = 0;     // next operation of the layout
  std::vector<int> reps_;  // repeats left of the groups being walked
  bool finished_ = false;
};

// Records of one write without a unit: what tests and tools look at.
std::vector<std::string> format_records(std::string_view layout, std::span<const Item> items);

class Writer {
 public:
  explicit Writer(Units& units) : units_(units) {}
  std::shared_ptr<const Layout> layout(std::string_view text);

  template <typename... Args>
  void write(int unit, std::string_view layout_text, const Args&... args) {
    OutputUnit& out = units_.out(unit);
    Statement st(layout(layout_text), [&out](std::string_view r) { out.put_record(r); });
    (add(st, args), ...);
    st.finish();
  }

 private:
  static void add(Statement& st, int32_t v) { st.put({Item::Kind::Integer, v, 0, {}}); }
  static void add(Statement& st, float v) { st.put({Item::Kind::Real, 0, v, {}}); }
  static void add(Statement& st, std::string_view v) { st.put({Item::Kind::Text, 0, 0, v}); }
  static void add(Statement& st, const std::string& v) { add(st, std::string_view(v)); }
  static void add(Statement& st, const char* v) { add(st, std::string_view(v)); }
  // Arrays stand for their elements in order.
  static void add(Statement& st, std::span<const float> v) { for (float x : v) add(st, x); }
  static void add(Statement& st, std::span<const int32_t> v) { for (int32_t x : v) add(st, x); }
  static void add(Statement& st, const Words& w) {
    for (std::size_t k = 0; k < w.s.size(); k += 4) add(st, w.s.substr(k, 4));
  }
  // A double or long double must be rounded to float by the caller.
  static void add(Statement&, double) = delete;
  static void add(Statement&, long double) = delete;

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Units& units_;
  std::unordered_map<std::string, std::shared_ptr<const Layout>, TextHash, std::equal_to<>> cache_;
};


}  // namespace pyrald
