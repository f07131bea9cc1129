// The layout texts of these pages have a copy in the input cross-check,
// tools/econ_input_reference.f90 (schedule_reports); change them together.
#include "econ_input/schedule_reports.h"

#include "econ_input/compressor_power.h"
#include "records/oilfield_constants.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using LD = ext;

// Patterns in operation: those started in year i join, those started LIFE
// years before leave.
void update_active(float& ACTIVE, const EconData& e, int32_t i, int32_t LIFE) {
  // Works only when called once a year with i rising from 1 and ACTIVE starting at zero, because
  // the total is carried from call to call. PATZON holds the starts of the later burn zones, so
  // their recompleted patterns count too.
  ACTIVE = (LD)ACTIVE + e.y.PATNEW[i - 1] + e.PATZON[i - 1];
  // With LIFE 3, the patterns of year 1 run in years 1 to 3 and leave when i is 4, at index 0.
  // With LIFE 0 the starts of a year leave in the same call and the total stays 0.
  if (i > LIFE) ACTIVE = (LD)ACTIVE - e.y.PATNEW[i - LIFE - 1] - e.PATZON[i - LIFE - 1];
}

// The same conversion from yearly energy that sizes the compressors in build_project_years, so the
// printed horsepower agrees with the capacity bought.
float project_hp(const EconYearly& y, int32_t i) {
  return compressor_horsepower(y.PKWH[i - 1]);
}

// Takes MB or MMCF a year and gives STB or MSCF a day. It relies on volumes not yet multiplied by
// 1000, which escalate_project_years does later.
float per_day(float yearly) { return (LD)1000.0f * yearly / kDaysPerYear; }

void print_pattern_table(Writer& w, int32_t unit, const EconData& e, int32_t NYRS, int32_t LIFE) {
  const EconYearly& y = e.y;
  w.write(unit,
          "(/1H0,15X,42HPATTERN VOLUMES AND SCHEDULE - MOST LIKELY,20H(FOR ONE BURN ZONE) /16X,62(1H-)/)");
  w.write(unit, "(5X,16HPATTERN LIFE IS:,I4,6H YEARS)", LIFE);
  w.write(unit,
          "(14X,16H----  PROD  ----,10X,15H----  INJ  ----,3X,8HPATTERNS,10H  PATTERNS/2X,4HYEAR,10H   OIL,MB ,10H  GAS,MMCF,10H  WATER,MB,10H  AIR,MMCF,10H  WATER,MB,10H  INITIATD,10H    TOTAL /2X,4H----,4(10H  --------),3(10H  --------))");
  float ACTIVE = 0.0f;
  for (int32_t i = 1; i <= NYRS; ++i) {
    update_active(ACTIVE, e, i, LIFE);
    const int a = i - 1;
    // One row mixes two calendars: the volumes belong to year i of a single pattern's life, the
    // last two columns to year i of the project.
    w.write(unit, "(2X,I3,4F10.1,3F10.1)", i, y.PTOIL[a], y.PTGAS[a], y.PTWTP[a], y.PTAIR[a],
            y.PTWTI[a], y.PATNEW[a], ACTIVE);
  }
}

void print_project_table(Writer& w, int32_t unit, const EconData& e, int32_t NYRS, int32_t LIFE) {
  const EconYearly& y = e.y;
  // The 1 in the first print column is Fortran carriage control for a new page.
  w.write(unit, "(1H1)");
  w.write(unit,
          "(1H0,15X,42HPROJECT VOLUMES AND SCHEDULE - MOST LIKELY,25H(ALL PATTERNS, ALL ZONES)/16X,67(1H-)/)");
  w.write(unit,
          "(6X,10H  PATTERNS,8X,16H----  PROD  ----,10X,15H----  INJ  ----/2X,4HYEAR,10H    TOTAL ,10H   OIL,MB ,10H  GAS,MMCF,10H  WATER,MB,10H  AIR,MMCF,10H  WATER,MB,12H WAT DISP,MB,9H COMPR,HP,11H SEC.OIL,MB,11H REL.OIL,MB/2X,4H----,4(10H  --------),6(10H  --------))");
  float ACTIVE = 0.0f;
  for (int32_t i = 1; i <= NYRS; ++i) {
    update_active(ACTIVE, e, i, LIFE);
    const int a = i - 1;
    w.write(unit, "(2X,I3,4F10.1,6F10.1)", i, ACTIVE, y.POILM[a], y.PGAS[a], y.PWTP[a],
            y.PAIR[a], y.PWTI[a], y.PWDSP[a], project_hp(y, i), e.SECOIL[a], e.RELOIL[a]);
  }
}

void print_rates(Writer& w, int32_t unit, const EconData& e, int32_t NYRS, float OOIPTZ,
                 int32_t NBZ) {
  const EconYearly& y = e.y;
  w.write(unit,
          "(/1H0,14X,35HPROJECT PRODUCTION/INJECTION REPORT,25H(ALL PATTERNS, ALL ZONES)/15X,60(1H-)/)");
  w.write(unit,
          "(6X,80H  TIME    OIL    WASTE GAS    WATER    AIR INJ   WAT INJ   CUM OIL   OIL RECV   /6X,80H YEARS   STB/D     MSCF/D     STB/D     MSCF/D    STB/D      MBBL    FRACTION   /6X,80H -----  -------  ---------  ---------  --------  -------  ---------  --------   )");
  float CUM = 0.0f;
  // One year early, because the loop adds 1 before it prints: a start of 1985 is held as 1984 and
  // the first row shows 1985.
  float YR = (LD)e.s.STRTDT - 1.0f;
  for (int32_t i = 1; i <= NYRS; ++i) {
    const int a = i - 1;
    YR = (LD)YR + 1.0f;
    // CUM is in MB and OOIPTZ in MM STB, hence the 1000 in the recovery. With CUM 500, OOIPTZ 2
    // and two zones it is 500 / 2 / 1000 / 2 = 0.125.
    CUM = (LD)CUM + y.POILM[a];
    // The recovery of all burn zones' oil in place.
    const float REC = (LD)CUM / OOIPTZ / 1000.0f / (LD)NBZ;
    w.write(unit, "(1X,I3,F8.0,F9.1,F10.1,1X,2F10.1,F10.1,F10.1,1X,F9.4)", i, YR,
            per_day(y.POILM[a]), per_day(y.PGAS[a]), per_day(y.PWTP[a]), per_day(y.PAIR[a]),
            per_day(y.PWTI[a]), CUM, REC);
  }
}

// The well costs come from r in dollars per well, the facilities from b in M$. CUPOPS is printed
// whatever wells the pattern has.
void print_capital_items(Writer& w, int32_t unit, const EconScalars& s, const ResultScalars& r,
                         const ProjectBuild& b) {
  // A cost is shown only for the kind of well the pattern has.
  auto if_wells = [](float wells, float cost) { return wells == 0.0f ? 0.0f : cost; };
  w.write(unit, "(1H1)");
  w.write(unit,
          "(1H0,19HMAJOR CAPITAL ITEMS/1X,19(1H-)/3X,37HINJECTOR DRILLING  COST .............,F10.0,10H  $/WELL  /3X,37HPRODUCER EQUIPMENT COST .............,F10.0,10H  $/WELL  /3X,37HCOST TO UPGRADE SECONDARY PROD ......,F10.0,10H  $/WELL  /3X,37HCOST TO CONVERT PROD TO INJ .........,F10.0,10H  $/WELL  /3X,37HCOST TO UPGRADE TO SEC. OPERATIONS ..,F10.0,10H  $/WELL  /3X,37HWATER TREATMENT CAPITAL .............,F10.1,10H  M$      /3X,37HWASTE GAS TREATMENT CAPITAL .........,F10.1,10H  M$      /3X,37HCENTRAL PLANT FACILITIES ............,F10.1,10H  M$      /3X,37HTOTAL FACILITIES CAPITAL ............,F10.1,10H  M$      )",
          if_wells(s.WPP1, r.CWDRL), if_wells(s.WPP2, r.CPREQ), if_wells(s.WPP3, r.CUPSEC),
          if_wells(s.WPP4, r.CCONV), r.CUPOPS, b.WTRCAP, b.GASCAP, b.PLTCAP, b.FACCAP);
}

void print_capital_schedule(Writer& w, int32_t unit, const EconData& e, const CashFlowTable& c,
                            int32_t NYRS) {
  const EconYearly& y = e.y;
  w.write(unit, "(1H0,25X,38HPROJECT CAPITAL SCHEDULE - MOST LIKELY/26X,38(1H-)/)");
  w.write(unit,
          "(9X,15H--- PATTERN ---,4X,8HPATTERNS,1X,10H    AIR   ,10H    HP    ,6X,18H--- PROJECT M$ ---/2X,4HYEAR,10H  TANGIBLE,10H  INTANGBL,10H  INITIATD,10H   MSCF/D ,10H  COMPRESS,10H  COMPRESS,10H  TANGIBLE,10H  INTANGBL/2X,4H----,4(10H  --------),4(10H  --------))");
  for (int32_t i = 1; i <= NYRS; ++i) {
    const int a = i - 1;
    const float patterns = (LD)y.PATNEW[a] + e.PATZON[a];
    const float cmp = (LD)y.CMPCAP[a] / 1000.0f;
    // Compressor capital is not in this figure yet: escalate_project_years splits it between
    // tangible and intangible afterwards, so the two columns do not overlap here. When NTANG is 0,
    // year 1 also contains the facilities capital.
    const float tan = (LD)y.TANJM[a] / 1000.0f;
    const float itn = (LD)y.ITNJM[a] / 1000.0f;
    w.write(unit, "(2X,I3,1X,2F10.0,2F10.1,4F10.0)", i, y.TANPM[a], y.ITNPM[a], patterns,
            c.AIRDAY[a], project_hp(y, i), cmp, tan, itn);
  }
}

}  // namespace

// Must run after build_project_years, which fills b and the project arrays, and before
// escalate_project_years, which changes the units and escalates the capital in place.
void print_schedule_reports(Writer& w, int32_t unit, const EconData& e, const CashFlowTable& c,
                            const ResultScalars& r, const ProjectBuild& b, float OOIPTZ,
                            int32_t NBZ) {
  const int32_t NYRS = year_count(e.s.NYRS);
  print_pattern_table(w, unit, e, NYRS, b.LIFE);
  print_project_table(w, unit, e, NYRS, b.LIFE);
  print_rates(w, unit, e, NYRS, OOIPTZ, NBZ);
  const EconScalars& s = e.s;
  // Without wells of any kind the page is left out, and its page break with it, so the capital
  // schedule then follows the rates directly.
  if ((LD)s.WPP1 + s.WPP2 + s.WPP3 + s.WPP4 != 0) print_capital_items(w, unit, s, r, b);
  print_capital_schedule(w, unit, e, c, NYRS);
}

}  // namespace pyrald
