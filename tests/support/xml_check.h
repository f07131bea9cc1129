// A strict well-formedness check for the XML the program writes: one root
// element, properly nested tags, quoted and unique attributes, only the
// predefined or numeric character references, no markup characters in text
// and valid UTF-8 throughout. Returns an empty string when the document is
// well-formed, otherwise what is wrong and where.
#pragma once
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pyrald::testing {

// The lead byte gives the length of each sequence and each further byte must have the form
// 10xxxxxx. C0, C1 and F5 to FF get length 0 and are refused, as is a sequence cut off by the end
// of the text. E2 82 AC is one step of three bytes.
inline bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                               : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

class XmlCheck {
 public:
  // Keeps a view, not a copy, so the text must outlive the object. xml_problem does the whole
  // check in one call, which is long enough even for a temporary string.
  explicit XmlCheck(std::string_view doc) : d_(doc) {}

  // An object checks once, since p_ is not set back. Each step leaves p_ just after what it
  // accepted, so the two checks at the end see whatever follows the root.
  std::string run() {
    if (!valid_utf8(d_)) return "not valid UTF-8";
    for (char c : d_)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t')
        return "control character in the document";
    // The declaration counts only at byte 0. It is skipped up to "?>" without a look at its
    // contents.
    if (d_.substr(0, 5) == "<?xml") {
      const std::size_t e = d_.find("?>");
      if (e == std::string_view::npos) return "unterminated XML declaration";
      p_ = e + 2;
    }
    skip_space();
    if (!element()) return error_;
    skip_space();
    if (p_ != d_.size()) return at("content after the root element");
    return {};
  }

 private:
  std::string at(const std::string& what) { return what + " at byte " + std::to_string(p_); }
  // Returns false so that callers can report and leave in one statement. The position is that of
  // p_ at the time, so p_ must not move before the call.
  bool fail(const std::string& what) {
    error_ = at(what);
    return false;
  }
  void skip_space() {
    while (p_ < d_.size() && std::isspace(static_cast<unsigned char>(d_[p_]))) ++p_;
  }
  static bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
  }
  // Returns an empty string and leaves p_ alone when no letter or underscore stands there.
  std::string name() {
    const std::size_t s = p_;
    if (p_ < d_.size() && (std::isalpha(static_cast<unsigned char>(d_[p_])) || d_[p_] == '_')) ++p_;
    else return {};
    while (p_ < d_.size() && name_char(d_[p_])) ++p_;
    return std::string(d_.substr(s, p_ - s));
  }
  bool reference() {  // at '&'
    const std::size_t e = d_.find(';', p_);
    // At most nine characters may stand between '&' and ';', enough for the longest code point,
    // &#x10FFFF;.
    if (e == std::string_view::npos || e - p_ > 10) return fail("bad character reference");
    const std::string_view r = d_.substr(p_ + 1, e - p_ - 1);
    static const std::set<std::string_view> named = {"amp", "lt", "gt", "quot", "apos"};
    bool ok = named.count(r) > 0;
    if (!ok && r.size() > 1 && r[0] == '#') {
      ok = true;
      const bool hex = r[1] == 'x';
      for (char c : r.substr(hex ? 2 : 1))
        ok = ok && (hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)));
    }
    if (!ok) return fail("unknown entity");
    p_ = e + 1;
    return true;
  }
  // Reads one element from its '<' to just after its end and calls itself for children, so the
  // open tag names live in the call frames. A comment, CDATA section or DOCTYPE fails here, as '!'
  // starts no name.
  bool element() {
    if (p_ >= d_.size() || d_[p_] != '<') return fail("expected an element");
    ++p_;
    const std::string tag = name();
    if (tag.empty()) return fail("expected a tag name");
    std::set<std::string> attrs;
    for (;;) {
      // Remembered to tell whether a blank came before the next attribute: in a="1"b="2" p_ has
      // not moved when b is reached. The end of the tag is tested first, since <a> needs no blank.
      const std::size_t before = p_;
      skip_space();
      if (p_ >= d_.size()) return fail("unterminated start tag");
      if (d_.substr(p_, 2) == "/>") {
        p_ += 2;
        return true;
      }
      if (d_[p_] == '>') {
        ++p_;
        break;
      }
      if (p_ == before) return fail("attributes must be separated by blanks");
      const std::string a = name();
      if (a.empty()) return fail("expected an attribute name");
      if (!attrs.insert(a).second) return fail("attribute given twice: " + a);
      if (p_ >= d_.size() || d_[p_] != '=') return fail("expected '='");
      ++p_;
      if (p_ >= d_.size() || (d_[p_] != '"' && d_[p_] != '\'')) return fail("unquoted attribute value");
      // Only the same quote closes the value, so the other kind may stand inside it.
      const char q = d_[p_++];
      while (p_ < d_.size() && d_[p_] != q) {
        if (d_[p_] == '<') return fail("'<' in an attribute value");
        if (d_[p_] == '&') {
          if (!reference()) return false;
        } else {
          ++p_;
        }
      }
      if (p_ >= d_.size()) return fail("unterminated attribute value");
      ++p_;
    }
    // Content up to the matching end tag.
    for (;;) {
      if (p_ >= d_.size()) return fail("missing end tag of " + tag);
      if (d_.substr(p_, 2) == "</") {
        p_ += 2;
        // A missing name comes back empty and so never equals tag, which is not empty.
        if (name() != tag) return fail("end tag does not match " + tag);
        skip_space();
        if (p_ >= d_.size() || d_[p_] != '>') return fail("unterminated end tag");
        ++p_;
        return true;
      }
      if (d_[p_] == '<') {
        if (!element()) return false;
      } else if (d_[p_] == '&') {
        if (!reference()) return false;
      } else if (d_[p_] == '>' ) {
        return fail("'>' in character data");
      } else {
        ++p_;
      }
    }
  }

  std::string_view d_;
  std::size_t p_ = 0;
  std::string error_;
};

inline std::string xml_problem(std::string_view doc) { return XmlCheck(doc).run(); }

}  // namespace pyrald::testing
