// A small writer of standalone SVG documents: elements are opened, filled and
// closed in order, attribute values and text are escaped, and the result is
// well-formed XML in UTF-8 whatever bytes the texts hold.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pyrald {

// Text made safe for XML character data and attribute values: the five
// markup characters become entities; control characters, which XML cannot
// hold at all, become blanks; bytes that are not valid UTF-8 are taken as
// Latin-1 characters.
std::string xml_escaped(std::string_view text);

// A coordinate or length: at most 2 decimals, no exponent, no trailing zeros.
std::string svg_number(double v);

struct SvgAttribute {
  std::string_view name;
  std::string value;
};
using SvgAttributes = std::vector<SvgAttribute>;

class SvgWriter {
 public:
  // A document whose user space is width by height. It has no fixed size:
  // a viewer scales it to the space it is given.
  SvgWriter(double width, double height, std::string_view title);

  void open(std::string_view tag, const SvgAttributes& attrs = {});
  void close();  // the innermost open element
  void empty(std::string_view tag, const SvgAttributes& attrs = {});
  // An element holding only text: <tag attrs>text</tag>.
  void text_element(std::string_view tag, const SvgAttributes& attrs, std::string_view text);

  // Closes what is still open and gives the document.
  std::string finish();

 private:
  void start_tag(std::string_view tag, const SvgAttributes& attrs, bool self_closing);
  void indent();
  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace pyrald
