/*
 * Prints one case's pattern results to the report unit through Fortran-style formats. OUTR limits
 * the row count, starts a page and calls the writers in page order: the summary, the recovery
 * table when IWRIT is positive, then the production table. The writers only read the records, so
 * the sizing and the schedule must be worked out before, and both tables index the same schedule
 * arrays.
 */
#include "combustion/pattern_report.h"

namespace pyrald {

namespace {

void write_summary(Writer& w, int out, const CaseControl& cc, const ReservoirData& res,
                   const PatternScalars& pat, const Schedule& sched) {
  const float recovery = final_recovery(sched, cc.NPTS);
  // The values fill the F fields in order, so a new line needs its value at the same place in the
  // list. A count before H must equal the characters after it, as 14H does for PATTERN REPORT; a
  // wrong count misreads the rest of the format.
  w.write(out,
           "(2X,14HPATTERN REPORT/2X,14(1H-)/"
           "3X,35HINJECTION PRESSURE ................,F10.1,10H  PSIA    /"
           "3X,35HAIR INJECTION RATE ................,F10.1,10H  MSCF/D  /"
           "3X,35HAIR REQUIREMENT ...................,F10.4,10H  MSCF/FT3/"
           "3X,35HAIR / FUEL RATIO ..................,F10.1,10H  MSCF/STB/"
           "3X,35HWATER / AIR RATIO .................,F10.1,10H  STB/MSCF/"
           "3X,35HMAXIMUM VOLUME SWEPT ..............,F10.4,8H  FRACTN/"
           "3X,35HDISCHARGE PRESSURE ................,F10.1,10H  PSIA    /"
           "3X,35HCOMPRESSOR HORSEPOWER .............,F10.1,10H  HP      /"
           "3X,35HINITIAL OIL IN PLACE/BURN ZONE ....,F10.1,10H  MSTB    /"
           "3X,35HPATTERN AREA ......................,F10.2,8H  ACRES /"
           "3X,35HOIL RECOVERY ......................,F10.4,8H  FRACTN//)",
           pat.PINJ, pat.AIRRAT, pat.AIRREQ, pat.AFRAT, res.WAR, res.EVMAX, pat.PDISCH,
           pat.HPCOMP, pat.OOIPBZ, pat.PATARE, recovery);
}

void write_recovery_table(Writer& w, int out, const Schedule& s, int32_t rows) {
  w.write(out, "(25X,54HCOMBUSTION PATTERN RECOVERY REPORT (FOR ONE BURN ZONE)/25X,54(1H-))");
  w.write(out,
           "(5X,110H  TIME  OIL RATE  CUM OIL  CUM WASTE CUM WATER  CUM AIR   CUM WATER  CUM RATIO  "
           "FRAC PAT   OIL RECV           /"
           "5X,110H YEARS    STB/D  PROD,MSTB GAS,MMSCF PROD,MSTB INJ,MMSCF   INJ,MSTB   AIR/OIL  "
           "VOL BURNED  FRACTION           /"
           "5X,110H -----  -------- --------- --------- --------- ---------  ---------  ---------  "
           "--------   --------           )");
  for (int32_t i = 1; i <= rows; ++i) {
    // Entry 1 sits at index 0 and is the cleared start that COMB steps from, so the first computed
    // time, 0.25 years, prints as row 2.
    const int n = i - 1;
    w.write(out, "(1X,I3,F7.2,F9.1,F10.0,1X,2F10.0,F9.0,1X,F10.0,F10.2,1X,F10.4,1X,F10.4)", i,
             s.TIMYRS[n], s.QOIL[n], s.CUMOIL[n], s.CUMGAS[n], s.CUMWTP[n], s.CUMAIR[n], s.CUMWTI[n],
             s.CUMAOR[n], s.FVBURN[n], s.RECFRC[n]);
  }
  // Ejects the page after the last row, so the production table opens a new one; when this table
  // is skipped, that table follows the summary directly.
  w.write(out, "(1H1)");
}

void write_production_table(Writer& w, int out, const Schedule& s, int32_t rows) {
  w.write(out, "(15X,55HPATTERN PRODUCTION/INJECTION REPORT (FOR ONE BURN ZONE)/15X,55(1H-)/)");
  w.write(out,
           "(6X,80H  TIME    OIL    WASTE GAS  WATER PROD  AIR INJ  WAT INJ   CUM OIL   RECOVERY   /"
           "6X,80H YEARS   STB/D     MSCF/D     STB/D     MSCF/D    STB/D      MBBL    FRACTION   /"
           "6X,80H -----  -------  ---------  ---------  --------  -------  ---------  --------   )");
  // The layout has two real fields more than there are values: each row
  // ends at the first of them.
  for (int32_t i = 1; i <= rows; ++i) {
    const int n = i - 1;
    // Rates are per day but CUMOIL is in thousands of barrels: 100 STB/D held for 100 days adds
    // 10.
    w.write(out, "(1X,I3,F8.2,F9.1,F10.1,1X,2F10.1,F9.1,2X,F9.1,2X,F9.4,2X,F9.1,2X,F9.1)", i,
             s.TIMYRS[n], s.QOIL[n], s.QGAS[n], s.QWTP[n], s.QAIR[n], s.QWTI[n], s.CUMOIL[n],
             s.RECFRC[n]);
  }
}

}  // namespace

void OUTR(Writer& w, const CaseControl& cc, const ReservoirData& res, const PatternScalars& pat,
          const Schedule& sched) {
  const int out = cc.LUOUT;
  // NPTS is 0 when the model did not run, else 2 to 200.
  int32_t rows = cc.NPTS;
  if (rows < 0) rows = 0;
  // Keeps the row index inside the schedule arrays: 200 rows read up to index 199.
  if (rows > kScheduleSize) rows = kScheduleSize;

  w.write(out, "(1H1)");
  write_summary(w, out, cc, res, pat, sched);
  if (cc.IWRIT > 0) write_recovery_table(w, out, sched, rows);
  write_production_table(w, out, sched, rows);
}

}  // namespace pyrald
