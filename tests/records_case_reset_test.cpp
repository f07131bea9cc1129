// What the driver clears between two cases and what the second case finds
// still there from the first.
#include <gtest/gtest.h>

#include <cstring>

#include "records/byte_comparable.h"
#include "records/run_state.h"

namespace pyrald {
namespace {

template <typename T>
bool all_zero(const T& record) {
  static_assert(every_byte_in_a_field<T>());  // no padding takes part in the comparison
  static const T zero{};
  return std::memcmp(&record, &zero, sizeof(T)) == 0;
}

// Every field of the shared records as a first case may leave them.
void fill_as_after_a_case(RunState& st) {
  st.cc.NPTS = 24;
  st.cc.IERR = 1;
  st.cc.IECON = 2;
  st.cc.NBZ = 3;
  st.res.DEPTH = 1000;
  st.fluid.APIGRV = 25;
  st.HNET = 60;
  st.pat.PATARE = 40;
  st.sched.CUMOIL[23] = 1241.3f;
  st.sched.RECFRC[199] = 0.5f;
  st.econ.s.NPRJYR = 20;
  st.econ.s.STRTDT = 1985;
  st.econ.RELOIL[0] = 1.5f;
  st.econ.SECOIL[49] = 2.5f;
  st.econ.y.OILPL[0] = 21.3f;
  st.econ.y.PATNEW[49] = 1;
  std::memset(st.econ.y.ECTITL, 'T', sizeof st.econ.y.ECTITL);
  st.econ.PATZON[6] = 2;
  st.er.p.OILPRD[0] = 1;
  st.er.p.SDVARC[49] = 1;
  st.er.c.YEARS[0] = 1985;
  st.er.c.CAPOV3 = 0.03f;
  st.er.c.CUMBTD[49] = 1;
  st.er.r.CWDRL = 34935.1f;
  st.er.r.DCFAT = 12;
}

TEST(CaseReset, ClearsTheScheduleTheYearlyEconomicArraysAndTheResultTables) {
  RunState st;
  fill_as_after_a_case(st);
  clear_case_state(st);

  EXPECT_EQ(st.cc.NPTS, 0);
  EXPECT_EQ(st.cc.IERR, 0);
  EXPECT_TRUE(all_zero(st.sched));
  EXPECT_TRUE(all_zero(st.pat));
  EXPECT_TRUE(all_zero(st.econ.y));  // OILPL through PATNEW, the title buffer among them
  EXPECT_TRUE(all_zero(st.er.p));    // OILPRD through SDVARC
  EXPECT_TRUE(all_zero(st.er.c));    // YEARS through CUMBTD, CAPOV3 included
}

TEST(CaseReset, KeepsTheInputsScalarsAndTheArraysOutsideTheClearedRange) {
  RunState st;
  fill_as_after_a_case(st);
  clear_case_state(st);

  EXPECT_EQ(st.cc.IECON, 2);
  EXPECT_EQ(st.cc.NBZ, 3);
  EXPECT_EQ(st.res.DEPTH, 1000);
  EXPECT_EQ(st.fluid.APIGRV, 25);
  EXPECT_EQ(st.HNET, 60);
  EXPECT_EQ(st.econ.s.NPRJYR, 20);
  EXPECT_EQ(st.econ.s.STRTDT, 1985);
  EXPECT_EQ(st.econ.RELOIL[0], 1.5f);   // stored before OILPL
  EXPECT_EQ(st.econ.SECOIL[49], 2.5f);  // stored before OILPL
  EXPECT_EQ(st.econ.PATZON[6], 2);      // stored after PATNEW
  EXPECT_EQ(st.er.r.CWDRL, 34935.1f);
  EXPECT_EQ(st.er.r.DCFAT, 12);
}

}  // namespace
}  // namespace pyrald
