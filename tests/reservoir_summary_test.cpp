// The reservoir input summary.
#include <gtest/gtest.h>

#include "reservoir/checks.h"
#include "reservoir/input_summary.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::make_state;
using testing::report;
using testing::set_worked_example;

// Records in these reports begin with CR LF instead of ending with it, so nothing follows the last
// one. The search finds a whole line that has another after it; the comparison with the tail finds
// the final line, such as NO. BURN ZONES. Part of a longer line matches neither.
bool has_line(const std::string& report, const std::string& line) {
  return report.find("\r\n" + line + "\r\n") != std::string::npos ||
         report.compare(report.size() - line.size() - 2, std::string::npos, "\r\n" + line) == 0;
}

TEST(Out1, WorkedExample) {
  auto st = make_state();
  set_worked_example(*st);
  st->fluid.APIGRV = 20;
  st->res.TINIT = 0;
  testing::run_chekr(*st);
  testing::run_out1(*st);
  EXPECT_EQ(report(*st),
            "\r\n"
            "\r\n"
            "\r\n CASE CONTROLS"
            "\r\n -------------"
            "\r\n  RECOVERY PREDICTION METHOD ..........       0  IRES  "
            "\r\n  PATTERN CONTROL .....................       0  IPAT  "
            "\r\n  PRINT CONTROL .......................       0  IWRIT "
            "\r\n  ECONOMIC ANALYSIS CONTROL ...........       0  IECON "
            "\r\n"
            "\r\n FORMATION PROPERITIES"
            "\r\n ---------------------"
            "\r\n  FORMATION DEPTH .....................    1000.0  FEET"
            "\r\n  INITIAL PRESSURE ....................     500.0  PSIA"
            "\r\n  INITIAL TEMPERATURE .................      81.0  DEG.F   "
            "\r\n  FORMATION NET THICKNESS (PAY) .......      20.0  FEET    "
            "\r\n  BURN ZONE THICKNESS (PAY) ...........      20.0  FEET    "
            "\r\n  FORMATION PERMEABILITY ..............     500.0  MD  "
            "\r\n  FORMATION POROSITY ..................    0.3000  FRACTION"
            "\r\n"
            "\r\n INITIAL CONDITIONS"
            "\r\n ------------------"
            "\r\n  INITIAL OIL SATURATION ..............    0.7000  FRACTION"
            "\r\n  INITIAL GAS SATURATION ..............    0.0000  FRACTION"
            "\r\n  INITIAL WATER SATURATION ............    0.3000  FRACTION"
            "\r\n  OIL GRAVITY .........................     20.00  DEG.API "
            "\r\n  DEAD OIL VISCOSITY ..................    100.00  CP  "
            "\r\n  OIL FORMATION VOLUME FACTOR .........    1.0500  RB/STB  "
            "\r\n  WATER FORMATION VOLUME FACTOR .......    1.0000  RB/STB  "
            "\r\n"
            "\r\n  TOTAL DEVELOPED AREA ................    160.00  ACRES   "
            "\r\n  NO. OF PRODUCING WELLS ..............      8.00  WELLSP  "
            "\r\n  TOTAL INITIAL OIL IN PLACE/BURN ZONE.       5.0  MM.STB  "
            "\r\n  INITIAL PORE VOLUME/BURN ZONE .......       7.4  MM.RES.B"
            "\r\n  NO. BURN ZONES ......................       1.0");
}

// With depth, pressure and temperature all zero, the last two follow from the substituted 100000
// ft: 14.7 + 0.2165 x 100000 = 21664.7 and 70 + 0.011 x 100000 = 1170.0.
TEST(Out1, SubstitutesForAMissingDepth) {
  auto st = make_state();
  set_worked_example(*st);
  st->fluid.APIGRV = 20;
  st->res.DEPTH = 0;
  st->res.TINIT = 0;
  st->res.PINIT = 0;
  // Thick enough to be divided: 400 ft comes out as 3 burn zones of 133.3 ft.
  st->res.HBURN = 400;
  testing::run_chekr(*st);
  testing::run_out1(*st);
  const std::string r = report(*st);
  EXPECT_TRUE(has_line(r, "  FORMATION DEPTH .....................  100000.0  FEET"));
  EXPECT_TRUE(has_line(r, "  INITIAL PRESSURE ....................   21664.7  PSIA"));
  EXPECT_TRUE(has_line(r, "  INITIAL TEMPERATURE .................    1170.0  DEG.F   "));
  EXPECT_TRUE(has_line(r, "  BURN ZONE THICKNESS (PAY) ...........     133.3  FEET    "));
  EXPECT_TRUE(has_line(r, "  NO. BURN ZONES ......................       3.0"));
}

// A temperature that is given but low is raised to 60, unlike a zero, which is replaced by a value
// derived from depth.
TEST(Out1, LowTemperatureShowsAsSixty) {
  auto st = make_state();
  set_worked_example(*st);
  st->fluid.APIGRV = 20;
  st->res.TINIT = 50;
  testing::run_chekr(*st);
  testing::run_out1(*st);
  EXPECT_TRUE(has_line(report(*st), "  INITIAL TEMPERATURE .................      60.0  DEG.F   "));
}

TEST(Out1, WideValuesOverflowTheirFields) {
  auto st = make_state();
  set_worked_example(*st);
  st->fluid.APIGRV = 20;
  // Prints as 100000000.0, which is 11 characters, so the ten-wide field is filled with asterisks.
  st->res.DEPTH = 1e8f;
  st->res.PINIT = 1e6f;  // a million still fits F10.1
  // Nine digits, one more than the integer field's eight columns.
  st->cc.IRES = 123456789;
  testing::run_chekr(*st);
  testing::run_out1(*st);
  const std::string r = report(*st);
  EXPECT_TRUE(has_line(r, "  FORMATION DEPTH .....................**********  FEET"));
  EXPECT_TRUE(has_line(r, "  INITIAL PRESSURE .................... 1000000.0  PSIA"));
  EXPECT_TRUE(has_line(r, "  RECOVERY PREDICTION METHOD ..........********  IRES  "));
}

}  // namespace
}  // namespace pyrald
