// The layout texts of these pages have a copy in the analysis cross-check,
// tools/econ_pages.py; change them together.
#include "econ_analysis/econ_report.h"

#include "econ_analysis/profitability.h"
#include "econ_analysis/yearly_tables.h"
#include "io/title.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// The formats are Fortran layout texts: 40H takes exactly the next 40 characters, blanks and dots
// included, so a changed label must keep its length or have its count changed too. The compiler
// joins adjacent string pieces, and a blank at the end of a piece belongs to the label. Values
// meet their fields by position alone.
void write_summary(Writer& w, int32_t unit, const EconData& ed, const ResultScalars& r) {
  // The derived figures are computed from r, so r must be complete before the page is written; m
  // serves both the second cost group and the profitability group.
  const ProfitabilityMeasures m = profitability_measures(r);
  TITLE(w, unit, ed.y.ECTITL);
  // The leading 1H0 is the Fortran carriage control for double spacing, not a printed zero;
  // 18(1H-) underlines the 18 characters of the heading.
  w.write(unit,
          "(1H0,3X,18HPRODUCTION SUMMARY/4X,18(1H-)/5X,40HPROJECT ECONOMIC LIFE ..................,F10.1,"
          "8H  YEARS /5X,40HCUMULATIVE OIL PRODUCED ................,F10.0,8H  MBBL  /5X,40HCUMULATIVE AIR/OIL "
          "RATIO ...............,F10.2,8H  MSCF/B/5X,40HCUMULATIVE NET OIL SOLD ................,F10.0,"
          "8H  MBBL  /5X,40HPRESENT VALUE OF NET OIL SOLD ..........,F10.0,8H  MBBL  )",
          r.ECLIFE, r.TOTOIL, r.PRJAOR, r.TNETOL, r.PVNOIL);
  w.write(unit,
          "(1H0,3X,12HMEAN RESULTS/4X,12(1H-)/5X,40HPRESENT VALUE OF TOTAL GROSS SALES .....,F10.3,8H  MM$   "
          "/5X,40HPRESENT VALUE OF TOTAL NET SALES .......,F10.3,8H  MM$   /5X,40HTOTAL SEVERANCE TAX (PV) "
          "...............,F10.3,8H  MM$   /5X,40HTOTAL FIXED OPERATING COST (PV) ........,F10.3,8H  MM$   "
          "/5X,40HTOTAL VARIABLE OPERATING COST (PV) .....,F10.3,8H  MM$   /5X,40HTOTAL ELECTRIC DRIVER OP COST "
          "(PV) .....,F10.3,8H  MM$   /5X,40HTOTAL COMPR MAINT AND LABOR COST (PV) ..,F10.3,8H  MM$   "
          "/5X,40HTOTAL TECHNICIAN AND INSTR COST (PV) ...,F10.3,8H  MM$   /5X,40HTOTAL WELL WORKOVER COST (PV) "
          "..........,F10.3,8H  MM$   /5X,40HTOTAL PROD WATER TREATING COST (PV) ....,F10.3,8H  MM$   "
          "/5X,40HTOTAL PROD WATER DISPOSAL COST (PV) ....,F10.3,8H  MM$   )",
          r.PVGRSS, r.PVNETS, r.PVSEVT, r.PVFIXC, r.PVVARC, r.PVDRVC, r.PVCMPC, r.PVTECC, r.PVWOVC, r.PVWTRC,
          r.PVDSPC);
  // There is no 1H0 or heading at the start because these eleven lines continue the MEAN RESULTS
  // list of the write before. DCFBT is accumulated without the startup cost, unlike DCFAT in the
  // next group.
  w.write(unit,
          "(5X,40HTOTAL OVERHEAD (PV) ....................,F10.3,8H  MM$   /5X,40HTOTAL OPERATING COST (PV) "
          "..............,F10.3,8H  MM$   /5X,40HTOTAL WORKING CAPITAL (PV) .............,F10.3,8H  MM$   "
          "/5X,40HTOTAL TANGIBLE CAPITAL INVESTED (PV) ...,F10.3,8H  MM$   /5X,40HTOTAL INTANGIBLE CAPITAL (PV) "
          "..........,F10.3,8H  MM$   /5X,40HTOTAL CAPITAL INVESTMENT (PV) ..........,F10.3,8H  MM$   "
          "/5X,40HTOTAL INTEREST EXPENSE (PV) ............,F10.3,8H  MM$   /5X,40HTOTAL PROJECT EXPENSE (PV) "
          ".............,F10.3,8H  MM$   /5X,40HTOTAL LOAN PRINCIPAL REPAYMENT (PV) ....,F10.3,8H  MM$   "
          "/5X,40HDISCOUNTED COST PER DISC NET OIL .......,F10.3,8H  $/BBL /5X,40HDISCOUNTED CASH FLOW BEFORE TAX "
          "........,F10.3,8H  MM$   )",
          r.PVOVRH, m.pv_operating_cost, r.PVWRKC, r.PVTANC, r.PVINTC, m.pv_capital_investment, r.PVDINT,
          m.pv_project_expense, r.PVPRIN, m.cost_per_disc_net_bbl, r.DCFBT);
  // The first line prints the input discount rate, without inflation.
  const float discount_pct = (ext)ed.s.DISCNT * 100.0f;
  // The 21 dashes span the words PROJECT PROFITABILITY and stop before the bracket. Special
  // results print as plain numbers, such as a payout of 999.99 when it does not fall within the
  // project years. A DISCNT of 0.10 prints as 10.00.
  w.write(unit,
          "(1H0,3X,33HPROJECT PROFITABILITY (AFTER TAX)/4X,21(1H-)/5X,40HAVERAGE MONETARY DISCOUNT RATE "
          ".........,F10.2,8H  PCNT  /5X,40H90 PCNT CONFIDENCE DCF .................,F10.3,8H  MM$   "
          "/5X,40HMEAN DISCOUNTED CASH FLOW ..............,F10.3,8H  MM$   /5X,40H10 PCNT CONFIDENCE DCF "
          ".................,F10.3,8H  MM$   /5X,40HSTANDARD DEVIATION OF THE MEAN DCF .....,F10.3,8H  MM$   "
          "/5X,40HPAYOUT BASED ON AFTER TAX MEAN DCF .....,F10.2,8H  YEARS /5X,40HMEAN DCF PROFIT TO INVESTMENT "
          "RATIO ....,F10.3,8H  P/I   /5X,40HMEAN DCF PROFIT TO EXPENSE RATIO .......,F10.3,8H  P/E   "
          "/5X,40HMEAN DCF PROFIT PER DISC NET OIL .......,F10.3,8H  $/BBL /5X,40HMEAN INVESTMENT EFFICIENCY "
          ".............,F10.3,8H        /5X,40HMEAN DCF RATE OF RETURN ................,F10.2,8H  PCNT  )",
          discount_pct, m.confidence_90, r.DCFAT, m.confidence_10, r.DCFSD, r.PAYOUT, m.profit_to_investment,
          m.profit_to_expense, m.profit_per_disc_net_bbl, r.INVEFF, r.RORPCT);
}

}  // namespace

// With IPRTEC at 0 or below the summary stands alone; above 0 the yearly tables come ahead of it.
// Both ed and er are only read, so they must hold the finished analysis.
void OUTE(Writer& w, int32_t unit, const EconData& ed, const EconResults& er) {
  if (ed.s.IPRTEC > 0) write_yearly_tables(w, unit, ed, er);
  write_summary(w, unit, ed, er.r);
}

}  // namespace pyrald
