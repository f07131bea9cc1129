// Depreciation schedules and the loan schedule of one year's capital.
#include <gtest/gtest.h>

#include <vector>

#include "econ_analysis/depreciation.h"
#include "econ_analysis/loan_schedule.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {
namespace {

// Inputs and result tables for one schedule calculation. A test fills in the method or loan terms
// and the capital by year, then calls the function under test with 0-based year indexes in
// ascending order.
struct Capital {
  EconData ed;
  EconResults er;
  Capital(int years, float start_year) {
    ed.s.NPRJYR = ed.s.NYRS = years;
    // The calendar years alone tell the depreciation which year capital was placed in service. A
    // fractional start is kept, so 1980.5 gives 1980.5, 1981.5 and so on.
    for (int k = 0; k < kYears; ++k) er.c.YEARS[k] = start_year + k;
  }
  std::vector<float> deprec(int n) const { return std::vector<float>(er.c.DEPREC, er.c.DEPREC + n); }
};

struct DepreciationCase {
  const char* name;
  int IDEPRM;
  float DEPYRS;
  float placed;  // calendar year of project year 1
  int years;
  std::vector<float> want;  // DEPREC of years 1 to 7 for 1 MM$ placed in year 1
};

// The ACRS rows differ only in start year and project length, so they pin the choice of percentage
// table. Each full ACRS row adds up to 1, and a short project loses the rest: three years from
// 1985 deduct 0.18 + 0.33 + 0.25 = 0.76.
TEST(Depreciation, SchedulesByMethodAndYearPlacedInService) {
  // The schedules are compared exactly, not within a tolerance, so these fractions must round to
  // the same float as the program's. Over 3.5 years three deductions of 1/3.5 make about 0.857,
  // and the remaining 0.143 is never deducted.
  const float c5 = 1.0f / 5.0f, c35 = static_cast<float>(1.0L / 3.5f);
  const DepreciationCase cases[] = {
      {"ACRS placed in 1985", 1, 5, 1985, 7, {0.18f, 0.33f, 0.25f, 0.16f, 0.08f, 0, 0}},
      {"ACRS 1985 cut off by a 3-year project", 1, 5, 1985, 3, {0.18f, 0.33f, 0.25f, 0, 0, 0, 0}},
      {"ACRS placed in 1983", 1, 5, 1983, 7, {0.15f, 0.22f, 0.21f, 0.21f, 0.21f, 0, 0}},
      {"ACRS placed in 1986 and later", 1, 5, 1990, 7, {0.20f, 0.32f, 0.24f, 0.16f, 0.08f, 0, 0}},
      {"ACRS placed in 1980 falls back to straight line", 1, 5, 1980, 7, {c5, c5, c5, c5, c5, 0, 0}},
      {"ACRS placed in 1980.5 has no schedule", 1, 5, 1980.5f, 7, {0, 0, 0, 0, 0, 0, 0}},
      {"straight line over 5 years", 0, 5, 1985, 7, {c5, c5, c5, c5, c5, 0, 0}},
      {"straight line over 3.5 years leaves a half year", 0, 3.5f, 1985, 7, {c35, c35, c35, 0, 0, 0, 0}},
      {"straight line below one year deducts nothing", 0, 0.5f, 1985, 7, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const DepreciationCase& t : cases) {
    SCOPED_TRACE(t.name);
    Capital cap(t.years, t.placed);
    cap.ed.s.IDEPRM = t.IDEPRM;
    cap.ed.s.DEPYRS = t.DEPYRS;
    cap.er.p.TANCAP[0] = 1.0f;
    cap.er.p.INTCAP[0] = 0.25f;
    for (int k = 0; k < t.years; ++k) depreciate_year(k, cap.ed, cap.er);
    EXPECT_EQ(cap.deprec(7), t.want);
    // Intangible capital is deducted whole in its own year, on top of the depreciation: for ACRS
    // 1985, 0.25 + 0.18 = 0.43. Year 2 has no new capital, so only its depreciation is left.
    EXPECT_EQ(cap.er.c.INTDEP[0], static_cast<float>(0.25L + t.want[0]));
    if (t.years > 1) {
      EXPECT_EQ(cap.er.c.INTDEP[1], t.want[1]);
    }
  }
}

TEST(Depreciation, CapitalOfSeveralYearsAddsUp) {
  Capital cap(7, 1985);
  cap.ed.s.IDEPRM = 0;
  cap.ed.s.DEPYRS = 5;
  cap.er.p.TANCAP[0] = 1.0f;
  cap.er.p.TANCAP[4] = 2.0f;  // year 5: cut off at year 7 after three deductions
  for (int k = 0; k < 7; ++k) depreciate_year(k, cap.ed, cap.er);
  // Year 5 takes the last fifth of the first capital and the first of the second, 0.2 + 0.4 = 0.6.
  // Years 6 and 7 have 0.4 each, and 0.8 of the second capital stays undeducted.
  EXPECT_EQ(cap.deprec(7), (std::vector<float>{0.2f, 0.2f, 0.2f, 0.2f, 0.6f, 0.4f, 0.4f}));
}

// Tangible and intangible capital are both financed: 0.75 + 0.25 at 100 percent is a loan of 1.
// With repayment from year 3, two years of 10 percent interest raise the balance to 1.21 before
// the first payment.
TEST(Loan, GracePeriodThenThreeLevelPaymentsRepayTheLoan) {
  Capital cap(5, 1985);
  EconScalars& s = cap.ed.s;
  s.IBORRW = 1;
  s.PCTBOR = 100;
  s.RATDBT = 10;
  s.IRPAY1 = 3;
  s.IRPAY2 = 5;
  cap.er.p.TANCAP[0] = 0.75f;
  cap.er.p.INTCAP[0] = 0.25f;
  for (int k = 0; k < 5; ++k) borrow_for_year(k, cap.ed, cap.er);
  const ProjectStreams& p = cap.er.p;
  // The interest of years 1 and 2 is borrowed in years 2 and 3.
  EXPECT_FLOAT_EQ(p.BORROW[0], 1.0f);
  EXPECT_FLOAT_EQ(p.BORROW[1], 0.1f);
  EXPECT_FLOAT_EQ(p.BORROW[2], 0.11f);
  EXPECT_FLOAT_EQ(p.UNAMRT[0], 1.1f);
  EXPECT_FLOAT_EQ(p.UNAMRT[1], 1.21f);
  // P = 1.21 x 0.1 / (1 - 1.1^-3) = 0.4865589
  const float P = 0.4865589f;
  EXPECT_FLOAT_EQ(p.DBTINT[2], 0.121f);
  // Each payment is level, so principal is what interest leaves: 0.4866 - 0.121 = 0.3656 in year
  // 3. The three principal parts must return the 1.21, capitalised interest included, not just the
  // 1 first borrowed.
  EXPECT_NEAR(p.PRNPAY[2], P - 0.121f, 1e-6);
  EXPECT_NEAR(p.DBTINT[3] + p.PRNPAY[3], P, 1e-6);
  EXPECT_NEAR(p.DBTINT[4] + p.PRNPAY[4], P, 1e-6);
  EXPECT_NEAR(p.UNAMRT[4], 0.0f, 1e-6);
  EXPECT_NEAR(p.PRNPAY[2] + p.PRNPAY[3] + p.PRNPAY[4], 1.21f, 1e-6);
  EXPECT_EQ(p.DBTINT[0], 0.0f);
  EXPECT_EQ(p.PRNPAY[1], 0.0f);
}

TEST(Loan, RepaymentBeyondTheProjectLeavesABalanceAndKeepsThePaymentSize) {
  Capital cap(3, 1985);
  EconScalars& s = cap.ed.s;
  s.IBORRW = 1;
  s.PCTBOR = 100;
  s.RATDBT = 10;
  s.IRPAY1 = 1;
  s.IRPAY2 = 5;
  cap.er.p.TANCAP[0] = 1.0f;
  for (int k = 0; k < 3; ++k) borrow_for_year(k, cap.ed, cap.er);
  // Five payments of 1 x 0.1 / (1 - 1.1^-5) = 0.263797, three of them made.
  EXPECT_NEAR(cap.er.p.DBTINT[0] + cap.er.p.PRNPAY[0], 0.263797f, 1e-6);
  EXPECT_NEAR(cap.er.p.DBTINT[2] + cap.er.p.PRNPAY[2], 0.263797f, 1e-6);
  // After three payments the balance is 1.331 - 0.263797 x 3.31 = 0.4578. It stays in the last
  // project year, and nothing is written for year 4.
  EXPECT_GT(cap.er.p.UNAMRT[2], 0.4f);
  EXPECT_EQ(cap.er.p.UNAMRT[3], 0.0f);
}

TEST(Loan, NoLoanLines) {
  struct Case {
    const char* name;
    int IBORRW;
    float PCTBOR;
    int IRPAY1, IRPAY2;
    int year_of_capital;  // index
  };
  const Case cases[] = {
      {"not borrowing", 0, 20, 1, 5, 0},
      {"amount of 0.001 MM$ or less", 1, 0.1f, 1, 5, 0},
      {"capital after the last repayment year: borrowing only", 1, 20, 1, 2, 3},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Capital cap(5, 1985);
    cap.ed.s.IBORRW = t.IBORRW;
    cap.ed.s.PCTBOR = t.PCTBOR;
    cap.ed.s.RATDBT = 15;
    cap.ed.s.IRPAY1 = t.IRPAY1;
    cap.ed.s.IRPAY2 = t.IRPAY2;
    cap.er.p.TANCAP[t.year_of_capital] = 1.0f;
    for (int k = 0; k < 5; ++k) borrow_for_year(k, cap.ed, cap.er);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(cap.er.p.DBTINT[k], 0.0f);
      EXPECT_EQ(cap.er.p.PRNPAY[k], 0.0f);
      EXPECT_EQ(cap.er.p.UNAMRT[k], 0.0f);
      if (k != t.year_of_capital || t.IBORRW == 0 || t.PCTBOR < 1) {
        EXPECT_EQ(cap.er.p.BORROW[k], 0.0f);
      }
    }
    if (t.year_of_capital == 3) {
      EXPECT_FLOAT_EQ(cap.er.p.BORROW[3], 0.2f);
    }
  }
}

// Interest is added through year 3, giving balances of 1.1, 1.21 and 1.331, and the 0.121 of year
// 3 is borrowed in year 4. With no repayment year left, the balance line then drops to 0.
TEST(Loan, FirstRepaymentAfterTheLastCapitalisesAndNeverPays) {
  Capital cap(6, 1985);
  cap.ed.s.IBORRW = 1;
  cap.ed.s.PCTBOR = 100;
  cap.ed.s.RATDBT = 10;
  cap.ed.s.IRPAY1 = 4;
  cap.ed.s.IRPAY2 = 2;
  cap.er.p.TANCAP[0] = 1.0f;
  for (int k = 0; k < 6; ++k) borrow_for_year(k, cap.ed, cap.er);
  EXPECT_FLOAT_EQ(cap.er.p.BORROW[3], 0.121f);
  EXPECT_FLOAT_EQ(cap.er.p.UNAMRT[2], 1.331f);
  EXPECT_EQ(cap.er.p.UNAMRT[3], 0.0f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cap.er.p.DBTINT[k] + cap.er.p.PRNPAY[k], 0.0f);
}

TEST(Loan, FirstRepaymentYearBeyondTheTablesWritesNothingPastYear50) {
  EconData ed;
  EconResults er[2];  // the second one stands after the first in memory
  ed.s.NPRJYR = ed.s.NYRS = 50;
  ed.s.IBORRW = 1;
  ed.s.PCTBOR = 100;
  ed.s.RATDBT = 10;
  ed.s.IRPAY1 = 2000000000;
  ed.s.IRPAY2 = 2000000005;
  er[0].p.TANCAP[49] = 1.0f;
  // Year 50 is the last table entry, index 49. Its interest raises the balance to 1.1, but the
  // matching borrowing would belong to index 50, so the grace period has to stop at the table's
  // end however late the first repayment is.
  borrow_for_year(49, ed, er[0]);
  EXPECT_FLOAT_EQ(er[0].p.BORROW[49], 1.0f);
  EXPECT_FLOAT_EQ(er[0].p.UNAMRT[49], 1.1f);
  EXPECT_EQ(er[0].p.SDOIL[0], 0.0f);  // the field after the loan lines
  EXPECT_EQ(er[1].p.OILPRD[0], 0.0f);
}

}  // namespace
}  // namespace pyrald
