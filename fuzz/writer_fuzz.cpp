// The formatted writer under arbitrary layout texts and items.
//
// Input: the first line is the layout text; every further line is one item:
// "I" and a decimal integer, "F" and a real (anything strtof reads, NaN and
// infinities included), any other first character a text item of the rest of
// the line.
//
// A layout outside the supported subset, or items it cannot edit, must be
// refused with std::logic_error naming the layout; nothing else may escape.
// Every Iw, Fw.d and Aw field the layout holds is also edited for every item of
// its kind and compared with a plainly written editor, so that a wrong figure
// is a finding too, not only a crash. A compiled layout must build the same
// records, and refuse at the same point, as the same layout walked operation
// by operation.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "io/layout.h"
#include "io/writer.h"

namespace {

using pyrald::Item;
using pyrald::LayoutOp;

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "writer_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

std::string fit(std::string field, int w) {
  if (static_cast<int>(field.size()) > w) return std::string(w, '*');
  return std::string(w - field.size(), ' ') + field;
}

std::string ref_integer(int32_t v, int w) { return fit(std::to_string(v), w); }

// The exact decimal expansion of a float ends within 150 places after the
// point; past that every digit is 0.
std::string ref_real(float value, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.200f", std::fabs(static_cast<double>(value)));
  std::string s(buf);
  std::size_t point = s.find('.');
  std::string ip = s.substr(0, point), fp = s.substr(point + 1);
  if (fp.size() < static_cast<std::size_t>(d) + 1) fp.append(d + 1 - fp.size(), '0');
  std::string kept = ip + fp.substr(0, d), rest = fp.substr(d);
  bool up = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  if (up) {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k < 0) kept.insert(kept.begin(), '1');
    else ++kept[k];
  }
  std::string int_digits = kept.substr(0, kept.size() - d), frac = kept.substr(kept.size() - d);
  int_digits.erase(0, int_digits.find_first_not_of('0'));
  bool zero = int_digits.empty() && frac.find_first_not_of('0') == std::string::npos;
  bool negative = std::signbit(value) && value != 0;
  if (int_digits.empty() && w >= d + 2 + (negative ? 1 : 0)) int_digits = "0";
  return fit(((negative && !zero) ? "-" : "") + int_digits + "." + frac, w);
}

std::string ref_text(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  if (static_cast<std::size_t>(w) <= s.size()) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::vector<Item> parse_items(std::string_view rest, std::vector<std::string>& texts) {
  std::vector<Item> items;
  std::vector<std::string_view> lines;
  while (!rest.empty() && lines.size() < 64) {
    std::size_t nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  }
  texts.reserve(lines.size());  // items point into texts
  for (std::string_view line : lines) {
    std::string body(line.empty() ? line : line.substr(1));
    char kind = line.empty() ? 'A' : line[0];
    if (kind == 'I') {
      items.push_back({Item::Kind::Integer, static_cast<int32_t>(std::strtoll(body.c_str(), nullptr, 10)), 0, {}});
    } else if (kind == 'F') {
      items.push_back({Item::Kind::Real, 0, std::strtof(body.c_str(), nullptr), {}});
    } else {
      texts.push_back(body);
      items.push_back({Item::Kind::Text, 0, 0, texts.back()});
    }
  }
  return items;
}

// Each distinct field of the layout, edited for each item of its kind.
void check_fields(const pyrald::Layout& layout, const std::vector<Item>& items) {
  std::set<std::tuple<int, int, int>> fields;
  for (const LayoutOp& op : layout.ops)
    if (op.is_data()) fields.insert({static_cast<int>(op.code), op.w, op.d});
  for (const auto& [code, w, d] : fields) {
    for (const Item& it : items) {
      std::string got, want;
      if (code == static_cast<int>(LayoutOp::Code::Integer) && it.kind == Item::Kind::Integer) {
        got = pyrald::edit_integer(it.i, w);
        want = ref_integer(it.i, w);
      } else if (code == static_cast<int>(LayoutOp::Code::Real) && it.kind == Item::Kind::Real) {
        got = pyrald::edit_real(it.r, w, d);
        if (!std::isfinite(it.r)) {
          if (static_cast<int>(got.size()) != w) finding("non-finite real not w columns wide", got);
          continue;
        }
        want = ref_real(it.r, w, d);
      } else if (code == static_cast<int>(LayoutOp::Code::Chars) && it.kind == Item::Kind::Text) {
        got = pyrald::edit_text(it.s, w);
        want = ref_text(it.s, w);
      } else {
        continue;
      }
      if (got != want) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "w=%d d=%d value %d / %.9g: ", w, d, it.i, static_cast<double>(it.r));
        finding("field differs from the reference editor", buf + ("'" + got + "' vs '" + want + "'"));
      }
    }
  }
}

void check_refusal(const std::logic_error& e, std::string_view layout) {
  // what() ends at a NUL byte, which no layout of the program holds.
  std::string msg = e.what();
  std::string_view shown = layout.substr(0, layout.find('\0'));
  if (msg.find(shown) == std::string::npos) finding("refusal does not name the layout", msg);
}

// The records of one write, and the refusal that ended it.
struct Outcome {
  std::vector<std::string> records;
  std::string refusal;
  bool operator==(const Outcome&) const = default;
};

Outcome write_all(std::shared_ptr<const pyrald::Layout> layout, const std::vector<Item>& items,
                  std::string_view layout_text) {
  Outcome out;
  pyrald::Statement st(std::move(layout), [&out](std::string_view rec) { out.records.emplace_back(rec); });
  try {
    for (const Item& it : items) st.put(it);
    st.finish();
  } catch (const std::logic_error& e) {
    check_refusal(e, layout_text);
    out.refusal = e.what();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nl = input.find('\n');
  std::string_view layout_text = input.substr(0, nl);
  std::string_view rest = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);

  std::vector<std::string> texts;
  std::vector<Item> items = parse_items(rest, texts);

  std::shared_ptr<const pyrald::Layout> layout;
  try {
    layout = pyrald::parse_layout(layout_text);
  } catch (const std::logic_error& e) {
    check_refusal(e, layout_text);
    return 0;
  }
  check_fields(*layout, items);

  const Outcome compiled = write_all(layout, items, layout_text);
  auto walked_layout = std::make_shared<pyrald::Layout>(*layout);
  walked_layout->compiled = nullptr;
  const Outcome walked = write_all(walked_layout, items, layout_text);
  if (layout->compiled && !(compiled == walked))
    finding("the compiled layout writes other records than the walked one", std::string(layout_text));
  return 0;
}
