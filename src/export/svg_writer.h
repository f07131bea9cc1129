// A small writer of standalone SVG documents: elements are opened, filled and
// closed in order, attribute values and text are escaped, and the result is
// well-formed XML in UTF-8 whatever bytes the texts hold.
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pyrald {

// Text made safe for XML character data and attribute values: the five
// markup characters become entities; control characters, which XML cannot
// hold at all, become blanks; bytes that are not valid UTF-8 are taken as
// Latin-1 characters.
std::string xml_escaped(std::string_view text);
// The same, appended to out.
void append_xml_escaped(std::string& out, std::string_view text);

// A coordinate or length: at most 2 decimals, no exponent, no trailing zeros.
std::string svg_number(double v);
// The same, appended to out.
void append_svg_number(std::string& out, double v);

// An attribute's value: a text (escaped as it is written) or a number
// (written as svg_number writes it, straight into the document).
struct SvgAttribute {
  SvgAttribute(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
  SvgAttribute(std::string_view n, const char* v) : name(n), value(v) {}
  SvgAttribute(std::string_view n, double v) : name(n), number(v), is_number(true) {}
  std::string_view name;
  std::string value;
  double number = 0;
  bool is_number = false;
};
using SvgAttributes = std::vector<SvgAttribute>;

class SvgWriter {
 public:
  // A document whose user space is width by height. It has no fixed size:
  // a viewer scales it to the space it is given.
  SvgWriter(double width, double height, std::string_view title);

  // Each takes the attributes as a list made for it ({{"x", 1.5}, ...},
  // kept on the stack) or as SvgAttributes built up before.
  void open(std::string_view tag, std::initializer_list<SvgAttribute> attrs = {}) { open(tag, span(attrs)); }
  void open(std::string_view tag, const SvgAttributes& attrs) { open(tag, std::span<const SvgAttribute>(attrs)); }
  void close();  // the innermost open element
  void empty(std::string_view tag, std::initializer_list<SvgAttribute> attrs = {}) { empty(tag, span(attrs)); }
  void empty(std::string_view tag, const SvgAttributes& attrs) { empty(tag, std::span<const SvgAttribute>(attrs)); }
  // An element holding only text: <tag attrs>text</tag>.
  void text_element(std::string_view tag, std::initializer_list<SvgAttribute> attrs, std::string_view text) {
    text_element(tag, span(attrs), text);
  }
  void text_element(std::string_view tag, const SvgAttributes& attrs, std::string_view text) {
    text_element(tag, std::span<const SvgAttribute>(attrs), text);
  }

  // Closes what is still open and gives the document.
  std::string finish();

 private:
  static std::span<const SvgAttribute> span(std::initializer_list<SvgAttribute> l) { return {l.begin(), l.size()}; }
  void open(std::string_view tag, std::span<const SvgAttribute> attrs);
  void empty(std::string_view tag, std::span<const SvgAttribute> attrs);
  void text_element(std::string_view tag, std::span<const SvgAttribute> attrs, std::string_view text);
  void start_tag(std::string_view tag, std::span<const SvgAttribute> attrs, bool self_closing);
  void indent();
  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace pyrald
