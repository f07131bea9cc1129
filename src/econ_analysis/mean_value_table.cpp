// The layout texts of the mean-value table have a copy in the analysis
// cross-check, tools/econ_pages.py (MEAN_TABLE); change them together.
#include "econ_analysis/mean_value_table.h"

namespace pyrald {

// Must run before rescale_to_millions: an oil price of 30 $/bbl would become 0.00003 and print as
// 0.00 in its F10.2 column.
void write_mean_value_table(Writer& w, int32_t unit, const EconData& ed, const EconResults& er) {
  const ProjectStreams& p = er.p;
  w.write(unit, "(1H1,35X,19HPROJECT MEAN VALUES/36X,19(1H-)/)");
  // Eight headings of ten characters follow a six-column year field; the row format below keeps
  // the same widths, so change them together.
  w.write(unit,
          "(2X,4H    ,10H  TANGIBLE,10H  INTANGBL,10H     OIL  ,10H   FIXED  ,10H  VARIABLE,10H   DRIVER ,"
          "10H     WELL ,10H    WATER /2X,4H    ,10H   CAPITAL,10H   CAPITAL,10H    PRICE ,10H  OPN COST,"
          "10H  OPN COST,10H  OPN COST,10H  WORKOVER,10H  TREATING/2X,4HYEAR,10H    $/YR  ,10H    $/YR  ,"
          "10H    $/BBL ,10H    $/YR  ,10H    $/BBL ,10H   $/KWHR ,10H    $/YR  ,10H    $/BBL /2X,4H----,"
          "4(10H  --------),2(10H  --------),2(10H  --------))");
  const int n = year_count(ed.s.NYRS);
  // The water treating cost comes straight from the case data, without the F3 factor that the
  // other operating costs here already carry.
  for (int k = 0; k < n; ++k)
    w.write(unit, "(2X,I3,1X,2F10.0,F10.2,F10.0,2F10.3,F10.0,F10.3)", int32_t{k + 1}, p.TANCAP[k], p.INTCAP[k],
            p.OILPRC[k], p.FIXOPC[k], p.VAROPC[k], p.DRVOPC[k], p.WOVCST[k], ed.y.CWTRTY[k]);
}

}  // namespace pyrald
