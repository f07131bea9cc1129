// The layout texts of the yearly blocks have a copy in the analysis
// cross-check, tools/econ_pages.py (ROWS); change them together.
#include "econ_analysis/yearly_tables.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

#include "econ_analysis/profitability.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// The streams the yearly blocks print in other units than the analysis
// keeps them in: the oil price in dollars rather than MM$, the volumes in
// thousands. Worked out for the printing alone; the records keep their units.
struct PrintedStreams {
  // Filled with 0, so entries past the last project year stay 0. The rows of a block point into
  // these arrays, so the struct must live until the blocks are written.
  Yearly OILPRD = {}, PGAS = {}, WATPRD = {}, AIRINJ = {}, OILPRC = {};
};

// Scales nproj years of five streams. The products and quotients are formed in extended precision
// and rounded to float when stored.
PrintedStreams in_report_units(const EconData& ed, const EconResults& er, int nproj) {
  const ProjectStreams& p = er.p;
  PrintedStreams q;
  for (int k = 0; k < nproj; ++k) {
    // A price held as 0.00003 MM$ becomes 30 dollars.
    q.OILPRC[k] = (ext)p.OILPRC[k] * 1000000.0f;
    // The waste gas comes from the yearly input in ed; the other four streams come from the
    // project streams in er.
    q.PGAS[k] = (ext)ed.y.PGAS[k] / 1000.0f;
    q.AIRINJ[k] = (ext)p.AIRINJ[k] / 1000.0f;
    q.WATPRD[k] = (ext)p.WATPRD[k] / 1000.0f;
    // 12500 barrels become 12.5 MBBL. The net oil row needs no such step, because
    // federal_tax_and_cash_flow has already turned NETOIL into MBBL; scaling it again would print
    // it a thousand times too small.
    q.OILPRD[k] = (ext)p.OILPRD[k] / 1000.0f;
  }
  return q;
}

// A row of the yearly block: its layout, and the field printed for each year
// (none for a separator row).
struct BlockRow {
  LayoutText layout;
  // Points at the entry of year 1, not at the block's first year; write_block adds the offset. The
  // row does not own the array.
  const float* field;
  // True for rows that print only when the case borrows. The default lets the other rows leave it
  // out of their initializers.
  bool loan_only = false;
};

// 42X covers the 2 blanks and 40 characters of a row label. A year then takes 2 blanks and two
// words of 3 characters, 8 columns in all, the same width as the F8 edits, so the dashes stand
// under the figures.
constexpr LayoutText kSeparator{"(42X,10(2X,2A3))"};

// Writes one page of the yearly table for the years first to last, counted from 1 and both
// included. The range may span at most ten years: year_numbers holds ten entries and the row
// layouts have ten edits.
void write_block(Writer& w, int32_t unit, const EconData& ed, const EconResults& er, const PrintedStreams& q,
                 int first, int last) {
  const ProjectStreams& p = er.p;
  const CashFlowTable& c = er.c;
  // The range 1 to 0 of a table without years gives 0; the clamp also keeps the span lengths below
  // from going negative.
  const int n = std::max(0, last - first + 1);
  int32_t year_numbers[10] = {};
  // A block that starts at year 11 is headed 11, 12 and so on up to its last year.
  for (int k = 0; k < n; ++k) year_numbers[k] = first + k;
  // Two words of "--- " per year; the A3 edit prints "---" of each.
  std::string dashes;
  // The length follows n, so a short last block has dashes under its own years alone: 5 years make
  // 10 words.
  for (int k = 0; k < 2 * n; ++k) dashes += "--- ";

  // A 1 in the first column is the Fortran carriage control for a new page.
  w.write(unit, "(1H1)");
  // The number before H must equal the length of the text that follows, blanks included. A changed
  // heading needs a new count, and a new repeat count for the dashes under it.
  w.write(unit, "(60X,49HECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT/60X,49(1H-))");
  w.write(unit, "(1H0,24HUNDISCOUNTED MEAN VALUES/1X,24(1H-),15X,10I8)", std::span<const int32_t>(year_numbers, n));

  // The order of the entries is the order on the page. The table is built anew for each block
  // because its pointers lead into this call's records and printed streams. A new row must keep
  // the 2 blanks, the 40-character label and edits 8 columns wide, or its figures leave the
  // columns of the others.
  const BlockRow rows[] = {
      {"(2X,40HYEAR ENDING ............................,10F8.0)", c.YEARS},
      {kSeparator, nullptr},
      {"(2X,40HGROSS OIL PRODUCTION, MBBL .............,10F8.1)", q.OILPRD},
      {"(2X,40HWASTE GAS PRODUCTION, MMSCF ............,10F8.0)", q.PGAS},
      {"(2X,40HANNUAL WATER PRODUCTION, MBBL ..........,10F8.0)", q.WATPRD},
      {"(2X,40HANNUAL AIR INJECTED, MMSCF .............,10F8.0)", q.AIRINJ},
      {"(2X,40HOIL PRODUCTION RATE, BBL/D .............,10F8.0)", c.OILDAY},
      {"(2X,40HGAS PRODUCTION RATE, MSCF/D ............,10F8.0)", c.GASDAY},
      {"(2X,40HWATER PRODUCTION RATE, BBL/D ...........,10F8.0)", c.WTRDAY},
      {"(2X,40HAIR INJECTION RATE, MSCF/D .............,10F8.0)", c.AIRDAY},
      {kSeparator, nullptr},
      {"(2X,40HNET OIL SOLD (LESS ROYALTY), MBBL ......,10F8.1)", c.NETOIL},
      {"(2X,40HMEAN PRICE OF OIL, $/BBL ...............,10F8.2)", q.OILPRC},
      {"(2X,40HANNUAL GROSS OIL SALES, MM$ ............,10F8.2)", c.OILSAL},
      {"(2X,40HANNUAL ROYALTY,  MM$ ...................,10F8.2)", c.ROYLTY},
      {"(2X,40HANNUAL NET SALES, MM$ ..................,10F8.2)", c.NETSAL},
      {kSeparator, nullptr},
      {"(2X,40HANNUAL SEVERANCE TAX,  MM$ .............,10F8.2)", c.SEVTAX},
      {"(2X,40HANNUAL FIXED OPERATING COST,  MM$ ......,10F8.2)", c.FIXCST},
      {"(2X,40HANNUAL VARIABLE OPERATING COST, MM$ ....,10F8.2)", c.VARCST},
      {"(2X,40HANNUAL ELECTRIC DRIVER OP COST, MM$ ....,10F8.2)", c.DRVCST},
      {"(2X,40HANNUAL COMPR MAINT AND LABOR COST, MM$ .,10F8.2)", c.CMPCST},
      {"(2X,40HANNUAL TECHNICIAN AND INST COST, MM$ ...,10F8.2)", c.TECCST},
      {"(2X,40HANNUAL WELL WORKOVER COST, MM$ .........,10F8.2)", p.WOVCST},
      {"(2X,40HANNUAL PROD WATER TREATING COST, MM$ ...,10F8.2)", c.WTRCST},
      {"(2X,40HANNUAL PROD WATER DISPOSAL COST, MM$ ...,10F8.2)", c.DSPCST},
      {"(2X,40HANNUAL OVERHEAD, MM$ ...................,10F8.2)", c.OVHCST},
      {"(2X,40HANNUAL TOTAL OPERATING COST,  MM$ ......,10F8.2)", c.TOTOPC},
      {"(2X,40HANNUAL NET OPERATING INCOME,  MM$ ......,10F8.2)", c.NETOPI},
      {"(2X,40HCUM NET OPERATING INCOME,  MM$ .........,10F8.2)", c.CUMNOI},
      {"(2X,40HANNUAL WORKING CAPITAL, MM$ ............,10F8.2)", c.WRKCAP},
      {"(2X,40HANNUAL TANGIBLE CAPITAL , MM$ ..........,10F8.2)", p.TANCAP},
      {"(2X,40HANNUAL INTANGIBLE CAPITAL, MM$ .........,10F8.2)", p.INTCAP},
      {"(2X,40HANNUAL DEBT INTEREST COST, MM$ .........,10F8.2)", p.DBTINT, true},
      {"(2X,40HANNUAL NET BORROWING, MM$ ..............,10F8.2)", p.BORROW, true},
      {"(2X,40HANNUAL PRINCIPAL REPAYMENT, MM$ ........,10F8.2)", p.PRNPAY, true},
      {"(2X,40HANNUAL UNAMORTIZED LOAN, MM$ ...........,10F8.2)", p.UNAMRT, true},
      {"(2X,40HCUM CASH FLOW BEFORE TAXES, MM$ ........,10F8.2)", c.CUMBTC},
      {kSeparator, nullptr},
      {"(2X,40HBASE PRICE OF OIL FOR WPT, $/BBL .......,10F8.2)", ed.y.WPTBY},
      {"(2X,40HANNUAL WINDFALL PRICE DIFF, $/BBL ......,10F8.2)", c.WPTDIF},
      {"(2X,40HANNUAL NET INCOME LIMIT PRICE, $/BBL ...,10F8.2)", c.NILPRC},
      {"(2X,40HANNUAL WINDFALL EXCISE TAX,  MM$ .......,10F8.2)", c.WPTAX},
      {"(2X,40HANNUAL STATE INCOME TAX,  MM$ ..........,10F8.2)", c.STATAX},
      {"(2X,40HANNUAL INTANGIBLES AND DEPR,  MM$ ......,10F8.2)", c.INTDEP},
      {"(2X,40HANNUAL INVESTMENT TAX CREDIT, MM$ ......,10F8.2)", c.TAXCRD},
      {"(2X,40HANNUAL NET TAXABLE INCOME,  MM$ ........,10F8.2)", c.TAXINC},
      {"(2X,40HANNUAL FEDERAL INCOME TAX,  MM$ ........,10F8.2)", c.FEDTAX},
      {"(2X,40HANNUAL AFTER TAX CASH FLOW,  MM$ .......,10F8.2)", c.ATCF},
      {"(2X,40HCUM CASH FLOW AFTER TAXES, MM$ .........,10F8.2)", c.CUMATC},
  };
  for (const BlockRow& row : rows) {
    // A case without borrowing drops the loan rows entirely instead of printing zeros.
    if (row.loan_only && ed.s.IBORRW == 0) continue;
    // Tested before the field is used: a separator has no array to offset and passes words to its
    // A3 edits, not numbers.
    if (row.field == nullptr) {  // a separator row
      w.write(unit, row.layout, Words{dashes});
    } else {
      // Turns the year number into an array offset. For the block of years 11 to 15, first - 1 is
      // 10 and n is 5, so entries 10 to 14 are printed.
      w.write(unit, row.layout, std::span<const float>(row.field + first - 1, n));
    }
  }
}

// Prints the project totals on a page of their own, as one list made by two writes. Unlike the
// yearly blocks, it shows the interest and loan totals even when nothing is borrowed.
void write_undiscounted_results(Writer& w, int32_t unit, const EconResults& er) {
  const ResultScalars& r = er.r;
  // Supplies the three totals that are taken from m below: operating cost, capital investment and
  // project expense.
  const ProfitabilityMeasures m = profitability_measures(r);
  w.write(unit, "(1H1)");
  // Values and edits are matched by position alone, 12 of each. A line added to the layout needs
  // its value at the same place in the arguments, or the amounts after it move to the wrong
  // labels.
  w.write(unit,
          "(/4X,25HUNDISCOUNTED MEAN RESULTS/4X,25(1H-)/5X,40HPROJECT ECONOMIC LIFE ..................,F10.1,"
          "8H  YEARS /5X,40HTOTAL GROSS SALES ......................,F10.3,8H  MM$   /5X,40HTOTAL NET SALES "
          "........................,F10.3,8H  MM$   /5X,40HTOTAL SEVERANCE TAX ....................,F10.3,"
          "8H  MM$   /5X,40HTOTAL FIXED OPERATING COST .............,F10.3,8H  MM$   /5X,40HTOTAL VARIABLE "
          "OPERATING COST ..........,F10.3,8H  MM$   /5X,40HTOTAL ELECTRIC DRIVER OP COST ..........,F10.3,"
          "8H  MM$   /5X,40HTOTAL COMPR MAINT AND LABOR COST .......,F10.3,8H  MM$   /5X,40HTOTAL TECHNICIAN "
          "AND INSTR COST ........,F10.3,8H  MM$   /5X,40HTOTAL WELL WORKOVER COST ...............,F10.3,"
          "8H  MM$   /5X,40HTOTAL PROD WATER TREATING COST .........,F10.3,8H  MM$   /5X,40HTOTAL PROD WATER "
          "DISPOSAL COST .........,F10.3,8H  MM$   )",
          r.ECLIFE, r.TGRSAL, r.TNETSL, r.TSEVTX, r.TFIXC, r.TVARC, r.TDRVC, r.TCMPC, r.TTECC, r.TWOVC, r.TWTRC,
          r.TDSPC);
  // Goes on with the list, so the layout starts with neither a page mark nor a blank line. It
  // pairs 14 edits with 14 values.
  w.write(unit,
          "(5X,40HTOTAL OVERHEAD .........................,F10.3,8H  MM$   /5X,40HTOTAL OPERATING COST "
          "...................,F10.3,8H  MM$   /5X,40HTOTAL WORKING CAPITAL ..................,F10.3,8H  MM$   "
          "/5X,40HTOTAL TANGIBLE CAPITAL .................,F10.3,8H  MM$   /5X,40HTOTAL INTANGIBLE CAPITAL "
          "...............,F10.3,8H  MM$   /5X,40HTOTAL CAPITAL INVESTMENT ...............,F10.3,8H  MM$   "
          "/5X,40HTOTAL DEBT INTEREST EXPENSE ............,F10.3,8H  MM$   /5X,40HTOTAL PROJECT EXPENSE "
          "..................,F10.3,8H  MM$   /5X,40HTOTAL CASH FLOW BEFORE TAX .............,F10.3,8H  MM$   "
          "/5X,40HTOTAL WINDFALL EXCISE TAX ..............,F10.3,8H  MM$   /5X,40HTOTAL STATE INCOME TAX "
          ".................,F10.3,8H  MM$   /5X,40HTOTAL FEDERAL INCOME TAX ...............,F10.3,8H  MM$   "
          "/5X,40HTOTAL AFTER TAX PROFIT .................,F10.3,8H  MM$   /5X,40HTOTAL LOAN AMOUNT "
          "......................,F10.3,8H  MM$   )",
          r.TOVRH, m.total_operating_cost, r.TWRKC, r.TTANC, r.TINTC, m.total_capital_investment, r.TDBINT,
          m.total_project_expense, r.TBTCF, r.TWPTAX, r.TSTTAX, r.TFDTAX, r.TATCF, r.TBORRW);
}

// Prints one line per year with the present-value factor and the flows before and after tax. It
// begins with 1H0, a double space, and not with a new page, so it follows the totals on their
// page.
void write_cash_flow_table(Writer& w, int32_t unit, const EconData& ed, const EconResults& er) {
  const CashFlowTable& c = er.c;
  w.write(unit, "(1H0/10X,50HECONOMIC ANALYSIS OF AN INSITU COMBUSTION PROJECT /10X,47(1H-))");
  w.write(unit,
          "(1H0,15X,6HPRESNT,21X,20HMEAN VALUE CASH FLOW/11X,6X,5HVALUE,10X,16HBEFORE TAX (MM$),8X,5X,"
          "16HAFTER TAX (MM$) /7X,4HYEAR,5X,6HFACTOR,4X,6HANNUAL,3X,7HCONST $,3X,7HDISCNTD,4X,6HANNUAL,3X,"
          "7HCONST $,3X,7HDISCNTD/7X,4H----,5X,6H------,4X,6H------,3X,7H-------,3X,7H-------,4X,6H------,3X,"
          "7H-------,3X,7H-------)");
  // The yearly pass has replaced NYRS by the economic life, so this table can be shorter than the
  // yearly blocks, which run to NPRJYR. With 20 project years and the highest cumulative flow in
  // year 12, the blocks show 20 years and this table 12.
  const int n = year_count(ed.s.NYRS);
  for (int k = 0; k < n; ++k)
    w.write(unit, "(2X,I2,F8.0,F10.4,7F10.2)", int32_t{k + 1}, c.YEARS[k], c.PVFACT[k], c.CUMBTC[k], c.CUMBTK[k],
            c.CUMBTD[k], c.CUMATC[k], c.CUMATK[k], c.CUMATD[k]);
}

}  // namespace

// Runs after the yearly pass and the totals, since it prints what they left in er and in NYRS.
void write_yearly_tables(Writer& w, int32_t unit, const EconData& ed, const EconResults& er) {
  const int nproj = year_count(ed.s.NPRJYR);
  // Converted once for the whole project, then shared by the blocks, which pick their years out of
  // it.
  const PrintedStreams q = in_report_units(ed, er, nproj);
  int first = 1;
  int last = std::min(10, nproj);
  for (;;) {
    write_block(w, unit, ed, er, q, first, last);
    // Tested after the write, so at least one block is printed and a project of exactly 20 years
    // ends after two, with no empty third page. 25 years give the blocks 1 to 10, 11 to 20 and 21
    // to 25.
    if (last >= nproj) break;
    first = last + 1;
    last = std::min(last + 10, nproj);
  }
  // Must come before the cash flow table, which relies on the page started here.
  write_undiscounted_results(w, unit, er);
  write_cash_flow_table(w, unit, ed, er);
}

}  // namespace pyrald
