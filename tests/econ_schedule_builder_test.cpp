// The project schedule builder: pattern life, patterns over the project
// calendar, later burn zones, compressors, released oil, escalation; and the
// pattern counts of its reports.
#include <gtest/gtest.h>

#include <string>

#include "econ_input/schedule_builder.h"
#include "econ_input/schedule_reports.h"
#include "records/oilfield_constants.h"
#include "support/reservoir_fixture.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

const CostLevelFactors kUnit{1, 1, 1};

// A case after the checks whose only cost is a fixed cost of 60 M$ a
// pattern year (1.2 x 50000 / 1000): at $10 a pattern year of 6 MB or more pays.
struct Project {
  EconData e;
  CashFlowTable c;
  Project(int32_t years, std::initializer_list<float> patnew, std::initializer_list<float> ptoil) {
    e.s.NPRJYR = e.s.NYRS = years;
    e.s.STRTDT = 1985;
    e.y.OILPM[0] = 10;
    e.y.FOPCM[0] = 50000;
    int i = 0;
    for (float p : patnew) e.y.PATNEW[i++] = p;
    i = 0;
    for (float p : ptoil) e.y.PTOIL[i++] = p;
  }
  ProjectBuild build(int32_t NBZ = 1, int32_t NTANG = 0, float depth = 1000) {
    return build_project_years(e, c, kUnit, depth, NBZ, NTANG);
  }
};

TEST(ScheduleBuilder, PatternsOverTheCalendarWithTheirLife) {
  Project p(3, {2, 1, 0}, {10, 8, 5});
  p.e.y.FOPCM[0] = 50000;  // 1.2 x 50 a year: years of 10 and 8 MB at $10 pay, 5 MB does not
  p.e.s.OILUNC = 0.1f;
  p.e.y.TANPM[0] = 1000;
  p.e.y.TANPM[2] = 7;  // beyond the life: never spent
  const ProjectBuild b = p.build();
  EXPECT_EQ(b.LIFE, 2);
  EXPECT_EQ(p.e.y.POILM[0], 20.0f);
  EXPECT_EQ(p.e.y.POILM[1], 26.0f);
  EXPECT_EQ(p.e.y.POILM[2], 8.0f);
  EXPECT_FLOAT_EQ(p.e.y.POILL[0], 18.0f);
  EXPECT_FLOAT_EQ(p.e.y.POILL[1], 23.4f);
  EXPECT_FLOAT_EQ(p.e.y.POILL[2], 7.2f);
  EXPECT_FLOAT_EQ(p.e.y.POILH[1], 28.6f);
  // The fixed cost per pattern becomes the project's: 2, 3 and 1 patterns running.
  EXPECT_EQ(p.e.s.FOPPM, 50000.0f);
  EXPECT_EQ(p.e.y.FOPCM[0], 100000.0f);
  EXPECT_EQ(p.e.y.FOPCM[1], 150000.0f);
  EXPECT_EQ(p.e.y.FOPCM[2], 50000.0f);
  EXPECT_EQ(p.e.y.TANJM[0], 2000.0f);
  EXPECT_EQ(p.e.y.TANJM[1], 1000.0f);
  EXPECT_EQ(p.e.y.TANJM[2], 0.0f);
  EXPECT_EQ(b.MAXOIL, 26.0f);
  escalate_project_years(p.e, p.c);
  EXPECT_EQ(p.e.y.POILM[0], 20000.0f);
  EXPECT_EQ(p.e.y.POILM[1], 26000.0f);
  EXPECT_EQ(p.e.y.POILM[2], 8000.0f);
  EXPECT_EQ(p.c.YEARS[2], 0.0f + 2);  // YEARS(1) was left 0 here; it rises by 1
}

TEST(ScheduleBuilder, LifeIsTheLastProfitableYearAndZeroWhenNone) {
  Project p(4, {1}, {10, 3, 10, 3});
  p.e.y.FOPCM[0] = 50000;
  EXPECT_EQ(p.build().LIFE, 3);  // year 2 fails, year 3 pays again

  Project none(3, {1, 1}, {1, 1, 1});
  none.e.y.FOPCM[0] = 1e6;
  none.c.OVHCST[0] = 0.5f;  // the overhead of new patterns stays
  const ProjectBuild b = none.build();
  EXPECT_EQ(b.LIFE, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(none.e.y.POILM[i], 0.0f);
    EXPECT_EQ(none.e.y.FOPCM[i], 0.0f);
  }
  EXPECT_EQ(none.c.OVHCST[0], 0.5f);
  EXPECT_EQ(b.FACCAP, 0.0f);
}

TEST(ScheduleBuilder, OverheadOfNewPatterns) {
  Project p(3, {2, 0, 1}, {});
  p.c.CAPOV3 = 0.25f;
  add_new_pattern_overhead(p.e, p.c, 1.4f);
  EXPECT_FLOAT_EQ(p.c.OVHCST[0], 0.7f);
  EXPECT_EQ(p.c.OVHCST[1], 0.0f);
  EXPECT_FLOAT_EQ(p.c.OVHCST[2], 0.35f);
}

TEST(ScheduleBuilder, LaterBurnZonesAndRecompletion) {
  Project p(10, {2, 3}, {10, 10, 10, 10, 10, 10});
  p.e.s.CAPWEL = 100;
  const ProjectBuild b = p.build(3, 0, 1000);  // the third zone would start in year 13
  EXPECT_EQ(b.LIFE, 6);
  EXPECT_EQ(b.NACT, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.e.PATZON[i], 0.0f);
  EXPECT_EQ(p.e.PATZON[6], 2.0f);
  EXPECT_EQ(p.e.PATZON[7], 3.0f);
  EXPECT_EQ(p.e.PATZON[8], 0.0f);  // overwritten by the start year 9, which starts none
  EXPECT_EQ(p.e.y.POILM[5], 50.0f);  // zone 1 only
  EXPECT_EQ(p.e.y.POILM[6], 50.0f);  // zone 1's second year ends, zone 2 starts
  EXPECT_EQ(p.e.y.POILM[7], 50.0f);
  EXPECT_EQ(p.e.y.POILM[8], 50.0f);
  const float recompletion = 0.5f * 100 * 3 * 1000;
  EXPECT_EQ(p.e.y.WKOVR[6], 2 * recompletion);
  EXPECT_EQ(p.e.y.WKOVR[7], 3 * recompletion);
  EXPECT_EQ(p.e.y.WKOVR[8], 0.0f);
  // Later zones add no capital schedule.
  EXPECT_EQ(p.e.y.TANJM[6], 0.0f);
}

TEST(ScheduleBuilder, CompressorCapitalWhenTheHorsepowerPassesItsPeak) {
  Project p(4, {1, 1.5f, -0.5f, 1}, {10, 10, 10, 10});
  const float kwh100 = (long double)100.0f * kDaysPerYear * kHoursPerDay / kMotorEfficiency * kKwPerHp;
  for (int k = 0; k < 4; ++k) p.e.y.PTKWH[k] = kwh100;
  p.e.s.CAPCMP = 1000;
  const ProjectBuild b = p.build();
  EXPECT_EQ(b.LIFE, 4);
  const float want[4] = {100, 150, 0, 50};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.e.y.CMPCAP[i], want[i] * 1000, 1.0) << i;
  EXPECT_NEAR(b.HPMAX, 300, 1e-3);
}

TEST(ScheduleBuilder, FacilitiesOnlyWithoutTangibleSchedule) {
  Project p(2, {36.5f}, {10, 10});
  p.e.s.CAPPLT = 500;
  ProjectBuild b = p.build(1, 0);
  EXPECT_FLOAT_EQ(b.PLTCAP, 500.0f);  // 365 MB a year at $500 per STB/D
  EXPECT_FLOAT_EQ(p.e.y.TANJM[0], 500000.0f);
  EXPECT_FLOAT_EQ(p.e.y.TANJL[0], 400000.0f);
  Project q(2, {36.5f}, {10, 10});
  q.e.s.CAPPLT = 500;
  b = q.build(1, 2);
  EXPECT_EQ(q.e.y.TANJM[0], 0.0f);
}

TEST(ScheduleBuilder, ReleasedOilBase) {
  Project p(3, {1}, {10, 10, 10});
  p.e.s.SECBAS = 10;
  p.e.SECOIL[0] = 4;
  p.e.SECOIL[1] = 3;
  p.build();
  EXPECT_FLOAT_EQ(p.e.RELOIL[0], 4 + 10 - 1.3f);  // base 2.8 + 1.5 - 3
  EXPECT_EQ(p.e.RELOIL[1], 13.0f);                // base 0 from year 2 on
  EXPECT_EQ(p.e.RELOIL[2], 10.0f);
  EXPECT_EQ(p.e.s.SECRT0, 0.0f);
}

TEST(ScheduleBuilder, EscalationFromEntryOne) {
  Project p(3, {}, {});
  p.e.s.ESCOIL = 0.1f;
  p.e.s.ESCOPC = 0.5f;
  p.e.y.OILPM[0] = 20;
  p.e.y.VOPCM[0] = 4;
  p.e.y.CMPCAP[1] = 1000;
  p.e.y.FOPCM[2] = 10;
  p.c.YEARS[0] = 1985;
  escalate_project_years(p.e, p.c);
  EXPECT_EQ(p.e.y.OILPM[0], 20.0f);
  EXPECT_FLOAT_EQ(p.e.y.OILPM[2], 24.2f);
  EXPECT_EQ(p.e.y.VOPCM[2], 9.0f);
  EXPECT_EQ(p.e.y.FOPCM[2], 22.5f);
  EXPECT_EQ(p.e.y.TANJM[1], 750.0f);
  EXPECT_EQ(p.e.y.ITNJM[1], 250.0f);
  EXPECT_EQ(p.c.YEARS[2], 1987.0f);
}

TEST(ScheduleReports, PatternsInOperation) {
  Project p(5, {1, 1, 1}, {10, 10});
  const ProjectBuild b = p.build();
  ASSERT_EQ(b.LIFE, 2);
  auto st = testing::make_state();
  st->res.OOIPTZ = 1;
  print_schedule_reports(st->writer, kReportUnit, p.e, p.c, ResultScalars{}, b, 1, 1);
  // The pattern table's rows follow the first row of dashes; TOTAL is column 66.
  const std::string text = testing::report(*st);
  std::size_t at = text.find("\r\n ----  --------");
  ASSERT_NE(at, std::string::npos);
  std::vector<std::string> total;
  for (int row = 0; row < 5; ++row) {
    at = text.find("\r\n", at + 2);
    total.push_back(text.substr(at + 2 + 64, 10));
  }
  EXPECT_EQ(total, (std::vector<std::string>{"       1.0", "       2.0", "       2.0", "       1.0",
                                             "       0.0"}));
}

}  // namespace
}  // namespace pyrald
