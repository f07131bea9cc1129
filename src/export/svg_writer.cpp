/*
 * Builds an SVG document as one growing string. The writer keeps a stack of open elements, which
 * gives the indentation and the closing tags; open and close must pair up, and finish closes
 * whatever is left. Attribute values and text pass through the escaping or number functions on
 * their way out, whereas tag and attribute names are written as given. Bytes that are not valid
 * UTF-8 are read as Latin-1, so the output stays well-formed UTF-8.
 */
#include "export/svg_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace pyrald {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], 0 when there is none.
// Overlong forms, surrogates and code points beyond U+10FFFF are not valid.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  char32_t cp;
  // Two-byte leads start at C2, since C0 and C1 could only begin overlong forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the check also keeps the loop inside
  // the text.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 passes the loop but yields 0, an overlong
  // form. FFFE and FFFF are refused because XML 1.0 does not allow them.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
    return 0;
  return n;
}

// Bytes written as they are: printable ASCII but the five markup characters.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
  for (unsigned char c : {'&', '<', '>', '"', '\''}) plain[c] = false;
  return plain;
}();

}  // namespace

void append_xml_escaped(std::string& out, std::string_view text) {
  std::size_t plain_from = 0;  // the run of plain bytes not yet appended
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kPlain[c]) {
      ++i;
      continue;
    }
    // Flushes the plain run before the special byte, so long stretches are copied in one piece.
    out.append(text.data() + plain_from, i - plain_from);
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence(text, i);
      if (n > 0) {
        out.append(text.data() + i, n);
        i += n;
      } else {  // a Latin-1 byte: the same code point in UTF-8
        // Byte E9 becomes C3 A9. Only this one byte is consumed, so those after it are examined
        // afresh.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        ++i;
      }
    } else {
      // Tab, line feed and DEL also fall to the default and become one space each.
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += ' ';  // a control character
      }
      ++i;
    }
    // The next run starts after the bytes just handled; otherwise they would be copied a second
    // time unescaped.
    plain_from = i;
  }
  out.append(text.data() + plain_from, text.size() - plain_from);
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_xml_escaped(out, text);
  return out;
}

void append_svg_number(std::string& out, double v) {
  // NaN and infinity have no SVG number form, so a zero keeps the attribute readable.
  if (!std::isfinite(v)) {
    out += '0';
    return;
  }
  const double hundredths = std::round(v * 100.0);
  // Below this limit the whole number is exact in a double and fits the integer type used next.
  if (std::fabs(hundredths) < 1e15) {
    // Written from the whole number of hundredths: the same digits as the
    // fixed form of hundredths / 100 below (its error is far below 0.005),
    // without the cost of a general fixed-point conversion.
    if (hundredths == 0) {
      out += '0';  // no "-0"
      return;
    }
    const auto k = static_cast<unsigned long long>(std::fabs(hundredths));
    if (hundredths < 0) out += '-';
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, k / 100);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
    // 3.07 gives k = 307 and frac = 7, written ".07"; -12.5 gives k = 1250 and frac = 50, written
    // "-12.5" with the last zero dropped.
    const unsigned frac = static_cast<unsigned>(k % 100);
    if (frac != 0) {
      out += '.';
      out += static_cast<char>('0' + frac / 10);
      if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
    return;
  }
  double r = hundredths / 100.0;
  // Sized for the fixed form: a double can have 309 digits before the point, besides the sign, the
  // point and two decimals.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 2);
  const char* end = res.ptr;
  while (end[-1] == '0') --end;
  // The zero stripping above stops at the point, so zeros of the whole part survive, and a bare
  // point is then removed.
  if (end[-1] == '.') --end;
  out.append(buf, static_cast<std::size_t>(end - buf));
}

std::string svg_number(double v) {
  std::string s;
  append_svg_number(s, v);
  return s;
}

SvgWriter::SvgWriter(double width, double height, std::string_view title) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The root stays on the stack, so elements written later become its children until finish closes
  // it.
  open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
               {"viewBox", "0 0 " + svg_number(width) + " " + svg_number(height)},
               {"font-family", "Helvetica, Arial, sans-serif"}});
  text_element("title", {}, title);
}

void SvgWriter::indent() { out_.append(2 * open_.size(), ' '); }

void SvgWriter::start_tag(std::string_view tag, std::span<const SvgAttribute> attrs, bool self_closing) {
  indent();
  out_ += '<';
  out_ += tag;
  for (const SvgAttribute& a : attrs) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"";
    if (a.is_number) append_svg_number(out_, a.number);
    else append_xml_escaped(out_, a.value);
    out_ += '"';
  }
  // No line break after an opening tag: text_element needs its text directly behind it, and open
  // adds the break itself.
  out_ += self_closing ? "/>\n" : ">";
}

void SvgWriter::open(std::string_view tag, std::span<const SvgAttribute> attrs) {
  start_tag(tag, attrs, false);
  out_ += '\n';
  // Pushed after the tag is written, so the element stands at its parent's depth and its children
  // one step deeper.
  open_.emplace_back(tag);
}

void SvgWriter::close() {
  if (open_.empty()) throw std::logic_error("SVG element closed twice");
  // One level less than the stack, which lines the closing tag up with its opening tag.
  out_.append(2 * (open_.size() - 1), ' ');
  out_ += "</";
  out_ += open_.back();
  out_ += ">\n";
  open_.pop_back();
}

void SvgWriter::empty(std::string_view tag, std::span<const SvgAttribute> attrs) { start_tag(tag, attrs, true); }

void SvgWriter::text_element(std::string_view tag, std::span<const SvgAttribute> attrs, std::string_view text) {
  start_tag(tag, attrs, false);
  append_xml_escaped(out_, text);
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

// Closes from the innermost element outwards, then moves the text out, so the writer is not to be
// used afterwards.
std::string SvgWriter::finish() {
  while (!open_.empty()) close();
  return std::move(out_);
}

}  // namespace pyrald
