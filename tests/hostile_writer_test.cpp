// Layout texts beyond what the reports use. All of the program's layouts are
// its own, so one outside the supported subset is a coding error: it must be
// refused with a message naming it, or edited exactly, never misbehave.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "io/writer.h"
#include "support/reference_editing.h"

namespace pyrald {
namespace {

std::string refusal(std::string_view layout, const std::vector<Item>& items = {}) {
  try {
    format_records(layout, items);
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "accepted";
}

TEST(HostileLayouts, DescriptorsOutsideTheSubsetAreRefusedByName) {
  for (const char* layout : {"(E10.3)", "(G12.4)", "(I5.3)", "(T10)", "(TL2)", "(BN,I2)", "(1P,F8.2)",
                             "(SP,I3)", "(L2)", "(Z8)", "(I2,:,1HA)", "(D10.2)", "(2Q)", "(\"x\")",
                             "(2/)", "(I2\t)",
                             // A comma before a closing parenthesis was once taken silently.
                             "(I2,)", "(1X,2(I2,))"}) {
    std::string why = refusal(layout);
    EXPECT_EQ(why.rfind(std::string("bad layout text \"") + layout + "\"", 0), 0u) << why;
  }
}

// Found by fuzzing: F with more than 160 decimals threw std::out_of_range from
// inside the editor instead of writing the exact expansion.
TEST(HostileLayouts, WideFractionsAreEditedExactly) {
  EXPECT_EQ(edit_real(1.0f, 300, 200), std::string(98, ' ') + "1." + std::string(200, '0'));
  for (float v : {1.4e-45f, -3.0e-39f, 0.1f, 123.456f, 3.4e38f})
    for (int d : {150, 161, 199})
      EXPECT_EQ(edit_real(v, 400, d), testing::reference_edit_real(v, 400, d)) << v << " F400." << d;
}

// Found by fuzzing: a repeated group of X descriptors asked for gigabytes of
// blanks. A record wider than any report line is now a loud coding error.
TEST(HostileLayouts, RecordsWiderThanAnyReportAreRefused) {
  EXPECT_EQ(format_records("(1024X)", {}), std::vector<std::string>{std::string(1024, ' ')});
  std::string wide = "(10000(" + std::string("10000X,") + "10000X))";
  EXPECT_EQ(refusal(wide), "layout text \"" + wide + "\" builds a record wider than 1024 columns");
  EXPECT_NE(refusal("(1025X)").find("wider than 1024 columns"), std::string::npos);
  EXPECT_NE(refusal("(A2000)", {{Item::Kind::Text, 0, 0, "x"}}).find("wider than 1024"), std::string::npos);
  EXPECT_NE(refusal("(1000H" + std::string(1000, '-') + ",100(1H*))").find("wider than 1024"),
            std::string::npos);
}

}  // namespace
}  // namespace pyrald
