// The attributes and elements every chart draws the same way: a text placed
// by its anchor and a straight line, solid or dashed.
#pragma once
#include <string_view>

#include "export/svg_writer.h"

namespace pyrald {

// Where a text element stands: x, y, text-anchor ("start", "middle", "end")
// and font-size.
SvgAttributes svg_text_at(double x, double y, std::string_view anchor, double size);

// A line from (x1, y1) to (x2, y2); dash is a stroke-dasharray, empty: solid.
void svg_line(SvgWriter& svg, double x1, double y1, double x2, double y2, std::string_view stroke, double width = 1,
              std::string_view dash = {});

}  // namespace pyrald
