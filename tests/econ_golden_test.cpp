// The economic input pages of whole decks, byte for byte, from the economic
// banner on. Key lines are checked against figures worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/golden_file.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::read_file;

const std::string kSource = PYRALD_SOURCE_DIR;

// The economic input pages: from the page eject of the banner before the
// economic title to the first record of the analysis (the mean-value table,
// the rate-of-return trace, the first yearly block or the banner of the
// summary, whichever comes first). The marks are copies of layout texts,
// as in tools/crosscheck_common.py (ANALYSIS_STARTS).
std::string economic_input_pages(const std::string& deck, const std::string& econ_title) {
  testing::TempDir dir;
  const testing::RunResult r = testing::run_pyrald(dir.path(), {deck, "report.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string rep = read_file(dir / "report.txt");
  const std::size_t title = rep.find("\r\n" + econ_title);
  if (title == std::string::npos) return "economic title not found";
  const std::size_t from = rep.rfind('\f', title);
  std::size_t to = rep.size();
  for (const std::string& mark :
       {"\f\r" + std::string(35, ' ') + "PROJECT MEAN VALUES", std::string("\r\n\r\n\r\n\r\n DCFROR ITERATION"),
        "\f\r\r\n" + std::string(59, ' ') + "ECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT",
        std::string("\f\r\r\n ******************************************")})
    to = std::min(to, rep.find(mark, title));
  return rep.substr(from, to - from);
}

struct Golden {
  const char* deck;
  const char* econ_title;
  const char* golden;
  std::vector<std::string> key_lines;
};

// The name ctest shows with the test: the deck.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.deck; }

class EconGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(EconGolden, EconomicInputPages) {
  const Golden& g = GetParam();
  const std::string got = economic_input_pages(kSource + "/" + g.deck, g.econ_title);
  for (const std::string& line : g.key_lines)
    EXPECT_NE(got.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  testing::expect_golden_bytes(got, kSource + "/tests/golden/econ_input/" + g.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, EconGolden,
    ::testing::Values(
        Golden{"tests/golden/econ_input/texas_gravity25.dat", "TX DISTRICT 8", "texas_gravity25.report",
               {"  OIL PRICE ...........................  $/BBL         21.32      26.65      31.98",
                "  STATE CODE ..........................      TX",
                "  PERCENT OF CAPITAL BORROWED .........         0  PERCENT ",
                "  BASE OIL PRICE FOR WINDFALL TAX .....     23.07  $/BBL   "}},
        Golden{"tests/golden/econ_input/state6_wells.dat", "STATE 6", "state6_wells.report",
               {"  INJECTOR DRILLING  COST .............    34935.  $/WELL  ",
                "  PRODUCER EQUIPMENT COST .............    30337.  $/WELL  ",
                "  COST TO UPGRADE SECONDARY PROD ......    33367.  $/WELL  ",
                "  COST TO CONVERT PROD TO INJ .........    11939.  $/WELL  ",
                "  COST TO UPGRADE TO SEC. OPERATIONS ..    18249.  $/WELL  ",
                // price 60: operating costs at F3 = 1.2
                "  VARIABLE OPERATING COST .............  $/BBL         3.000      3.600      4.200",
                "  WELL WORKOVER COST PER PATTERN ......  $/YR                     3582."}},
        Golden{"examples/economics_borrowing.dat", "ECONOMICS: TEXAS", "economics_borrowing.report",
               {"  FIRST YEAR OF PRINCIPAL REPAYMENT ...         2"}},
        Golden{"examples/economics_burn_zones.dat", "ECONOMICS: OKLAHOMA", "economics_burn_zones.report",
               {}},
        Golden{"examples/economics_secondary_oil.dat", "ECONOMICS: PRE-PROJECT", "economics_secondary_oil.report",
               {"  SECONDARY OIL DECLINE DATA FLAG  ....       1"}}),
    [](const ::testing::TestParamInfo<Golden>& info) {
      std::string n = info.param.golden;
      return n.substr(0, n.find('.'));
    });

}  // namespace
}  // namespace pyrald
