/*
 * Gives charts one shared way to place a text and to draw a line: svg_text_at returns attributes
 * for the caller's own text element, while svg_line writes a finished element to the writer.
 */
#include "export/svg_shapes.h"

#include <string>

namespace pyrald {

SvgAttributes svg_text_at(double x, double y, std::string_view anchor, double size) {
  return {{"x", x},
          {"y", y},
          {"text-anchor", std::string(anchor)},
          {"font-size", size}};
}

void svg_line(SvgWriter& svg, double x1, double y1, double x2, double y2, std::string_view stroke, double width,
              std::string_view dash) {
  // A solid line leaves stroke-dasharray out altogether.
  if (dash.empty()) {
    svg.empty("line", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"stroke", std::string(stroke)},
                       {"stroke-width", width}});
    return;
  }
  svg.empty("line", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"stroke", std::string(stroke)},
                     {"stroke-width", width}, {"stroke-dasharray", std::string(dash)}});
}

}  // namespace pyrald
