/*
 * Builds the attribute lists for placed text and straight lines, passing coordinates and sizes
 * through svg_number so that they are all rounded alike.
 */
#include "export/svg_shapes.h"

#include <string>

namespace pyrald {

SvgAttributes svg_text_at(double x, double y, std::string_view anchor, double size) {
  return {{"x", svg_number(x)},
          {"y", svg_number(y)},
          {"text-anchor", std::string(anchor)},
          {"font-size", svg_number(size)}};
}

void svg_line(SvgWriter& svg, double x1, double y1, double x2, double y2, std::string_view stroke, double width,
              std::string_view dash) {
  SvgAttributes a = {{"x1", svg_number(x1)}, {"y1", svg_number(y1)}, {"x2", svg_number(x2)},
                     {"y2", svg_number(y2)}, {"stroke", std::string(stroke)}, {"stroke-width", svg_number(width)}};
  // Left out altogether when empty, which SVG draws as a solid line.
  if (!dash.empty()) a.push_back({"stroke-dasharray", std::string(dash)});
  svg.empty("line", a);
}

}  // namespace pyrald
