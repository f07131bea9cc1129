// The layout texts of these pages have a copy in the input cross-check,
// tools/econ_input_reference.f90 (data_report); change them together.
#include "econ_input/econ_data_report.h"

#include <string_view>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using LD = ext;

// Prints the run options and the depth, with the wells per pattern added when there are some.
void print_controls(Writer& w, int32_t unit, const EconScalars& s, const char (&STTEXT)[4],
                    float DEPTH) {
  // The length is given outright because the four characters need not end in a null.
  const std::string_view state(STTEXT, 4);
  // A sum of 0 is taken as no well counts given. One count above 0, with the others 0, is enough
  // to print all four lines, zeros included.
  const LD wells = (LD)s.WPP1 + s.WPP2 + s.WPP3 + s.WPP4;
  if (wells != 0) {
    w.write(unit,
            "(3X,37HNUMBER OF PROJECT YEARS .............,I8/3X,37HSTATE CODE ..........................,4X,A4/3X,37HDISTRICT CODE .......................,I8/3X,37HFEDERAL INCOME TAX OPTION ...........,I8/3X,37HDISCOUNTING METHOD ..................,I8/3X,37HDEPRECIATION METHOD .................,I8/3X,37HSECONDARY OIL DECLINE DATA FLAG  ....,I8/3X,37HRESERVOIR DEPTH .....................,F10.1,6H  FEET/3X,37HINJECTORS DRILLED PER PATTERN (WPP1).,F10.2/3X,37HPRODUCERS DRILLED PER PATTERN (WPP2).,F10.2/3X,37HCONVTD PRIMARY PROD PER PAT (WPP3)...,F10.2/3X,37HCONVTD PROD TO INJ PER PAT (WPP4) ...,F10.2)",
            s.NPRJYR, state, s.IDIST, s.IFITOP, s.IDISCM, s.IDEPRM, s.ISECDF, DEPTH, s.WPP1,
            s.WPP2, s.WPP3, s.WPP4);
  } else {
    // Repeats the first nine lines of the layout above without the four well lines; a change to a
    // shared line belongs in both.
    w.write(unit,
            "(3X,37HNUMBER OF PROJECT YEARS .............,I8/3X,37HSTATE CODE ..........................,4X,A4/3X,37HDISTRICT CODE .......................,I8/3X,37HFEDERAL INCOME TAX OPTION ...........,I8/3X,37HDISCOUNTING METHOD ..................,I8/3X,37HDEPRECIATION METHOD .................,I8/3X,37HSECONDARY OIL DECLINE DATA FLAG  ....,I8/3X,37HRESERVOIR DEPTH .....................,F10.1,6H  FEET)",
            s.NPRJYR, state, s.IDIST, s.IFITOP, s.IDISCM, s.IDEPRM, s.ISECDF, DEPTH);
  }
}

// Prints the unit capital costs, then the loan terms, whose lines depend on IBORRW.
void print_unit_costs_and_loan(Writer& w, int32_t unit, const EconScalars& s) {
  w.write(unit,
          "(3X,37HCOMPRESSOR CAPITAL COST .............,F10.1,10H  $/HP    /3X,37HWASTE GAS TREATMENT CAPITAL .........,F10.1,10H  $/MSCF/D/3X,37HWATER TREATMENT/RECYCLE CAPITAL .....,F10.1,10H  $/BBL/D /3X,37HAIR DIST, VAPOR REC, SURFACE FACIL...,F10.1,10H  $/ACRE  /3X,37HWELL DRILL/COMP/EQUIP CAPITAL .......,F10.1,10H  $/FOOT  /3X,37HCENTRAL PLANT FACILITIES ............,F10.1,10H  $/STB/D /3X,37HNO. OF MONTHS WORKING CAPITAL .......,F10.2,10H          /3X,37HPROJECT STARTUP COSTS................,F10.1,10H  $1000   /3X,37HOIL RATE UNCERTAINTY ................,F10.4,10H  FRACTION)",
          s.CAPCMP, s.CAPWGT, s.CAPWTR, s.CAPSUR, s.CAPWEL, s.CAPPLT, s.WCAPMO, s.STRTUP,
          s.OILUNC);
  // Without borrowing the percent prints as 0, whatever default it holds.
  if (s.IBORRW == 0) {
    // 9X and the single 0 fill ten columns, the width of F10.3, so the unit stays in line with the
    // rows above. The rate and the repayment years are left out.
    w.write(unit, "(3X,37HPERCENT OF CAPITAL BORROWED .........,9X,1H0,10H  PERCENT )");
  } else {
    w.write(unit,
            "(3X,37HPERCENT OF CAPITAL BORROWED .........,F10.3,10H  PERCENT /3X,37HINTEREST RATE ON DEBT ...............,F10.3,10H  PERCENT /3X,37HFIRST YEAR OF PRINCIPAL REPAYMENT ...,I10,/3X,37HLAST YEAR OF PRINCIPAL REPAYMENT ....,I10)",
            s.PCTBOR, s.RATDBT, s.IRPAY1, s.IRPAY2);
  }
}

// Prints the rates as fractions, as they are held, then the depreciation line chosen by IDEPRM.
void print_taxes_and_depreciation(Writer& w, int32_t unit, const EconScalars& s) {
  // The phase-out and start dates are floats, so F10.0 prints them as whole years. The 14 values
  // match the 14 edits by position.
  w.write(unit,
          "(/2X,20HTAXES AND ESCALATION/2X,20(1H-)/3X,37HAVERAGE DISCOUNT RATE ...............,F10.3,10H  FRACTION/3X,37HAVERAGE INFLATION RATE ..............,F10.3,10H  FRACTION/3X,37HROYALTY RATE ........................,F10.3,10H  FRACTION/3X,37HSEVERANCE TAX RATE ..................,F10.3,10H  FRACTION/3X,37HFEDERAL INCOME TAX RATE .............,F10.3,10H  FRACTION/3X,37HINVESTMENT TAX CREDIT ...............,F10.3,10H  FRACTION/3X,37HSTATE INCOME TAX RATE ...............,F10.3,10H  FRACTION/3X,37HWINDFALL EXCISE TAX RATE ............,F10.3,10H  FRACTION/3X,37HWINDFALL PHASE OUT DATE .............,F10.0,10H          /3X,37HBASE PROJECT START DATE .............,F10.0,10H          /3X,37HBASE OIL PRICE FOR WINDFALL TAX .....,F10.2,10H  $/BBL   /3X,37HOIL PRICE ESCALATION RATE ...........,F10.3,10H  FRACTION/3X,37HOPERATING COSTS ESCALATION RATE .....,F10.3,10H  FRACTION/3X,37HDRIVR OPN COST ESCALATION RATE ......,F10.3,10H  FRACTION)",
          s.DISCNT, s.FINFL, s.ROYRAT, s.SEVRAT, s.FITRAT, s.ITCRAT, s.SITRAT, s.WPTRAT, s.WPTPHO,
          s.STRTDT, s.WPTBAS, s.ESCOIL, s.ESCOPC, s.ESCDRV);
  // CHEKE sets IDEPRM to 0 when the deck gives a depreciation time above 0, and to 1 otherwise.
  // The 5.00 years of the second line are fixed text, not DEPYRS. A negative IDEPRM prints neither
  // line.
  if (s.IDEPRM == 0)
    w.write(unit, "(3X,37HDEPRECIATION TIME (STRAIGHT LINE) ...,F10.2,10H  YEARS   )", s.DEPYRS);
  else if (s.IDEPRM > 0)
    w.write(unit, "(3X,56HACRS DEPRECIATION SCHEDULE USED .....     5.00  YEARS   )");
}

// Prints the first-year prices and costs, entry 0 of the yearly arrays, on a new page.
void print_prices(Writer& w, int32_t unit, const EconData& e, const CostLevelFactors& f) {
  const EconYearly& y = e.y;
  const float F3 = f.F3;
  // Applies the operating-cost factor for the printing alone; the values in e stay unscaled. With
  // F3 at 1.1, a stored cost of 20000 prints as 22000. The oil prices bypass it.
  auto cost = [F3](float v) -> float { return (LD)v * F3; };
  w.write(unit,
          "(1H1//2X,16HPRICES AND COSTS,36X,7H  LOW  ,13H  MOST-LIKELY,10H    HIGH  /2X,16(1H-),36X,7H-------,13H  -----------,10H  --------)");
  // Costs with a single value have 11X before their edit, which skips the LOW column and puts the
  // figure under MOST-LIKELY. The scaled costs must stay in the order of the labels, low before
  // most likely before high.
  w.write(unit,
          "(3X,37HOIL PRICE ...........................,10H  $/BBL   ,3F11.2/3X,37HFIXED OPERATING COST PER PATTERN ....,10H  $/YR    ,3F11.0/3X,37HVARIABLE OPERATING COST .............,10H  $/BBL   ,3F11.3/3X,37HELECTRIC DRIVER OPERATING COST ......,10H  $/KWHR  ,3F11.3/3X,37HWELL WORKOVER COST PER PATTERN ......,10H  $/YR    ,11X,F11.0/3X,37HPROD WATER TREATING COST ............,10H  $/BBL   ,11X,F11.3/3X,37HPROD WATER DISPOSAL COST ............,10H  $/BBL   ,11X,F11.3/3X,37HCOMPR MAINT AND LABOR COST ..........,10H  $/MCF   ,11X,F11.3/3X,37HTECHNICIAN AND INSTRUMENT COST ......,10H  $/MCF   ,11X,F11.3)",
          y.OILPL[0], y.OILPM[0], y.OILPH[0], cost(y.FOPCL[0]), cost(y.FOPCM[0]),
          cost(y.FOPCH[0]), cost(y.VOPCL[0]), cost(y.VOPCM[0]), cost(y.VOPCH[0]),
          cost(y.ELECL[0]), cost(y.ELECM[0]), cost(y.ELECH[0]), cost(e.s.WKOPAT),
          cost(y.CWTRTY[0]), cost(y.CWDSPY[0]), cost(y.CCMPY[0]), cost(y.CTECHY[0]));
}

// Prints a table of n years under the given heading. L, M and H have the same type, so the
// compiler would not notice a swap; their order must match the columns of the heading.
void print_schedule(Writer& w, int32_t unit, LayoutText heading, int32_t n, const Yearly& L,
                    const Yearly& M, const Yearly& H) {
  // Without a schedule the heading is left out too.
  if (n == 0) return;
  w.write(unit, heading);
  // k is the project year as printed, counted from 1, so the arrays are read at k - 1.
  for (int32_t k = 1; k <= year_count(n); ++k)
    w.write(unit, "(9X,I5,3F15.2)", k, L[k - 1], M[k - 1], H[k - 1]);
}

}  // namespace

// Prints the economic input as it stands in e. Called after CHEKE, it shows the defaults and
// adjusted prices that the case runs with, not the deck's own figures.
void print_econ_data(Writer& w, int32_t unit, const EconData& e, const char (&STTEXT)[4],
                     float DEPTH, const CostLevelFactors& f) {
  // Starts with a blank line and no page mark, so the section follows whatever was printed before;
  // the prices further down open a new page.
  w.write(unit, "(/2X,13HECONOMIC DATA/2X,13(1H-))");
  print_controls(w, unit, e.s, STTEXT, DEPTH);
  print_unit_costs_and_loan(w, unit, e.s);
  print_taxes_and_depreciation(w, unit, e.s);
  print_prices(w, unit, e, f);
}

// Prints the two capital schedules in dollars, straight from the yearly input and with no cost
// factor applied. The two counts are separate, so one schedule can appear without the other.
void print_capital_schedules(Writer& w, int32_t unit, const EconYearly& y, int32_t NTANG,
                             int32_t NINTG) {
  // The text stands in quotes, so unlike the H edits elsewhere it carries no character count to
  // keep in step.
  print_schedule(w, unit,
                 "(//,20X,'TANGIBLE CAPITAL INVESTMENT SCHEDULE, $'//10X,'YEAR        LOW         MOST LIKELY       HIGH '/10X,'----     ----------     -----------   -----------')",
                 NTANG, y.TANPL, y.TANPM, y.TANPH);
  print_schedule(w, unit,
                 "(//,20X,'INTANGIBLE CAPITAL INVESTMENT SCHEDULE, $'//10X,'YEAR        LOW         MOST LIKELY       HIGH '/10X,'----     ----------     -----------   -----------')",
                 NINTG, y.ITNPL, y.ITNPM, y.ITNPH);
}

}  // namespace pyrald
