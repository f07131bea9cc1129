// A small reader of the SVG and XHTML the program writes, for tests that
// check what a chart shows rather than that it parses: the elements as a
// tree with their attributes and text (entities resolved), and the plot
// frame, axes and scales of a chart read back from the drawing.
// It expects a document that xml_problem() accepts.
#pragma once
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pyrald::testing {

struct XmlNode {
  std::string tag;
  std::map<std::string, std::string, std::less<>> attrs;
  std::string text;                // the element's own character data
  int parent = -1;                 // index in the document; -1 for the root
  std::vector<int> children;

  std::string attr(std::string_view name) const {
    const auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
  }
  bool has(std::string_view name) const { return attrs.find(name) != attrs.end(); }
  double num(std::string_view name) const { return std::strtod(attr(name).c_str(), nullptr); }
};

// Character data with its references resolved (UTF-8 for numeric ones).
inline std::string xml_unescaped(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const std::size_t e = s.find(';', i);
    const std::string_view r = s.substr(i + 1, e - i - 1);
    i = e;
    if (r == "amp") out += '&';
    else if (r == "lt") out += '<';
    else if (r == "gt") out += '>';
    else if (r == "quot") out += '"';
    else if (r == "apos") out += '\'';
    else {
      const bool hex = r.size() > 1 && r[1] == 'x';
      const unsigned long c = std::strtoul(std::string(r.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
  return out;
}

class XmlDoc {
 public:
  explicit XmlDoc(std::string_view doc) {
    std::size_t p = 0;
    if (doc.substr(0, 5) == "<?xml") p = doc.find("?>") + 2;
    int cur = -1;
    while (p < doc.size()) {
      const std::size_t lt = doc.find('<', p);
      if (cur >= 0) nodes_[static_cast<std::size_t>(cur)].text += xml_unescaped(doc.substr(p, lt - p));
      if (lt == std::string_view::npos) break;
      p = lt + 1;
      if (doc[p] == '/') {  // end tag
        p = doc.find('>', p) + 1;
        cur = nodes_[static_cast<std::size_t>(cur)].parent;
        continue;
      }
      XmlNode n;
      n.parent = cur;
      while (p < doc.size() && !std::isspace(static_cast<unsigned char>(doc[p])) && doc[p] != '>' && doc[p] != '/')
        n.tag += doc[p++];
      bool self_closing = false;
      for (;;) {
        while (std::isspace(static_cast<unsigned char>(doc[p]))) ++p;
        if (doc[p] == '/') {
          self_closing = true;
          p += 2;
          break;
        }
        if (doc[p] == '>') {
          ++p;
          break;
        }
        const std::size_t eq = doc.find('=', p);
        const std::string name(doc.substr(p, eq - p));
        const char q = doc[eq + 1];
        const std::size_t end = doc.find(q, eq + 2);
        n.attrs[name] = xml_unescaped(doc.substr(eq + 2, end - eq - 2));
        p = end + 1;
      }
      const int at = static_cast<int>(nodes_.size());
      if (cur >= 0) nodes_[static_cast<std::size_t>(cur)].children.push_back(at);
      nodes_.push_back(std::move(n));
      if (!self_closing) cur = at;
    }
  }

  const XmlNode& operator[](int i) const { return nodes_.at(static_cast<std::size_t>(i)); }
  int size() const { return static_cast<int>(nodes_.size()); }

  bool has_class(int i, std::string_view cls) const { return (*this)[i].attr("class") == cls; }

  // Every node under 'root' (itself left out), in document order, that
  // 'pick' accepts.
  template <class Pick>
  std::vector<int> find(int root, Pick pick) const {
    std::vector<int> out;
    collect(root, pick, out);
    return out;
  }
  std::vector<int> with_tag(int root, std::string_view tag) const {
    return find(root, [&](int i) { return (*this)[i].tag == tag; });
  }
  std::vector<int> with_class(int root, std::string_view cls) const {
    return find(root, [&](int i) { return has_class(i, cls); });
  }
  // The direct children of 'root' with this tag.
  std::vector<int> children(int root, std::string_view tag) const {
    std::vector<int> out;
    for (int c : (*this)[root].children)
      if ((*this)[c].tag == tag) out.push_back(c);
    return out;
  }

 private:
  template <class Pick>
  void collect(int root, Pick& pick, std::vector<int>& out) const {
    for (int c : (*this)[root].children) {
      if (pick(c)) out.push_back(c);
      collect(c, pick, out);
    }
  }
  std::vector<XmlNode> nodes_;
};

// A label as the charts write numbers: thousands grouped with commas.
inline double label_value(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ',') s += c;
  return std::strtod(s.c_str(), nullptr);
}

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool holds(double x, double y, double slack = 0.5) const {
    return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
  }
};

inline Box box_of(const XmlNode& rect) {
  const double x = rect.num("x"), y = rect.num("y");
  return {x, y, x + rect.num("width"), y + rect.num("height")};
}

// Ticks of an axis as drawn: each label's value and its place in pixels
// along the axis, in drawing order.
struct Tick {
  double value, pixel;
};

// A linear scale read back from two ticks: value to pixel.
struct Scale {
  double v0 = 0, p0 = 0, v1 = 1, p1 = 1;
  double at(double v) const { return p0 + (v - v0) / (v1 - v0) * (p1 - p0); }
};

inline Scale scale_of(const std::vector<Tick>& ticks) {
  Scale s;
  if (ticks.size() < 2) return s;
  s.v0 = ticks.front().value, s.p0 = ticks.front().pixel;
  s.v1 = ticks.back().value, s.p1 = ticks.back().pixel;
  return s;
}

// The parts of one chart drawn by the engineering chart writer (a group of
// class "chart"): its plot frame and its two scales.
struct ChartView {
  int group = -1;
  Box frame;
  std::vector<Tick> x_ticks, y_ticks;
  Scale x, y;
};

inline ChartView chart_view(const XmlDoc& d, int group) {
  ChartView v;
  v.group = group;
  for (int r : d.children(group, "rect"))
    if (d[r].attr("fill") == "none") v.frame = box_of(d[r]);
  // Each tick is a short line and its label; the label's value, the line's place.
  const auto ticks = [&](std::string_view cls, bool vertical) {
    std::vector<Tick> out;
    for (int axis : d.with_class(group, cls)) {
      double at = 0;
      for (int c : d[axis].children) {
        const XmlNode& n = d[c];
        if (n.tag == "line" && n.attr("stroke") == "#333333") at = vertical ? n.num("y1") : n.num("x1");
        if (n.tag == "text") out.push_back({label_value(n.text), at});
      }
    }
    return out;
  };
  v.y_ticks = ticks("y-axis", true);
  v.x_ticks = ticks("x-axis", false);
  v.x = scale_of(v.x_ticks);
  v.y = scale_of(v.y_ticks);
  return v;
}

inline std::vector<ChartView> chart_views(const XmlDoc& d) {
  std::vector<ChartView> out;
  for (int g : d.with_class(0, "chart")) out.push_back(chart_view(d, g));
  return out;
}

// The text of a node's <title> child (a tooltip), or empty.
inline std::string tip_of(const XmlDoc& d, int i) {
  for (int c : d.children(i, "title")) return d[c].text;
  return {};
}

}  // namespace pyrald::testing
