/*
 * Builds the document by appending to one string, while a stack of open tag names gives the
 * indentation and the end tags. Attribute values and text pass through xml_escaped on the way in;
 * tag and attribute names are written as they come. The constructor opens the root element, and
 * finish closes what is left and moves the text out, so it has to be the last call.
 */
#include "export/svg_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace pyrald {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], 0 when there is none.
// Overlong forms, surrogates and code points beyond U+10FFFF are not valid.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  // Plain char may be signed, which would make the range tests below fail for bytes from 0x80 up.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  char32_t cp;
  // C0 and C1 could only begin overlong forms, so the range starts at C2.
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
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The bit patterns alone let these through: E0 80 80 has the right shape but decodes to 0, below
  // 0x800.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
    return 0;
  return n;
}

}  // namespace

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence(text, i);
      if (n > 0) {
        out.append(text.substr(i, n));
        i += n;
      } else {  // a Latin-1 byte: the same code point in UTF-8
        // A lone byte E9 becomes C3 A9: its top two bits go into the first byte, the low six into
        // the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        ++i;
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Tabs and line breaks become blanks too, so a text stays on one line.
      default: out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string svg_number(double v) {
  if (!std::isfinite(v)) return "0";
  double r = std::round(v * 100.0) / 100.0;
  if (r == 0.0) r = 0.0;  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 2);
  std::string s(buf, res.ptr);
  while (s.back() == '0') s.pop_back();
  // The point has stopped the loop above, so 100.00 gives 100 and not 1.
  if (s.back() == '.') s.pop_back();
  return s;
}

SvgWriter::SvgWriter(double width, double height, std::string_view title) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
               {"viewBox", "0 0 " + svg_number(width) + " " + svg_number(height)},
               {"font-family", "Helvetica, Arial, sans-serif"}});
  text_element("title", {}, title);
}

void SvgWriter::indent() { out_.append(2 * open_.size(), ' '); }

void SvgWriter::start_tag(std::string_view tag, const SvgAttributes& attrs, bool self_closing) {
  indent();
  out_ += '<';
  out_ += tag;
  for (const SvgAttribute& a : attrs) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"";
    out_ += xml_escaped(a.value);
    out_ += '"';
  }
  out_ += self_closing ? "/>\n" : ">";
}

void SvgWriter::open(std::string_view tag, const SvgAttributes& attrs) {
  start_tag(tag, attrs, false);
  out_ += '\n';
  // Pushed after the start tag is written and popped before the end tag, so both stand at the same
  // depth.
  open_.emplace_back(tag);
}

void SvgWriter::close() {
  if (open_.empty()) throw std::logic_error("SVG element closed twice");
  const std::string tag = std::move(open_.back());
  open_.pop_back();
  indent();
  out_ += "</" + tag + ">\n";
}

void SvgWriter::empty(std::string_view tag, const SvgAttributes& attrs) { start_tag(tag, attrs, true); }

void SvgWriter::text_element(std::string_view tag, const SvgAttributes& attrs, std::string_view text) {
  start_tag(tag, attrs, false);
  out_ += xml_escaped(text);
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

std::string SvgWriter::finish() {
  while (!open_.empty()) close();
  return std::move(out_);
}

}  // namespace pyrald
