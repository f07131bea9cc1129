#include "econ_input/econ_records.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "econ_input/state_codes.h"
#include "io/fatal.h"
#include "io/reader.h"

namespace pyrald {
namespace {

// The problem names the field, so the report leaves out the record's name:
// the first line stays within 80 columns.
[[noreturn]] void out_of_range(InputUnit& in, const std::string& problem, int32_t value) {
  fail(in.name(), in.reported_record(), problem, std::to_string(value), {});
}

void check_range(InputUnit& in, const char* name, int32_t value, int32_t lo, int32_t hi) {
  if (value >= lo && value <= hi) return;
  out_of_range(in, std::string(name) + " must be " + std::to_string(lo) + " to " + std::to_string(hi),
               value);
}

// One capital schedule record: the pattern year k, then the low, most-likely
// and high capital of that year. The year decides where the values go, so
// they are read into stand-ins first; a stand-in left alone (a null value)
// leaves the table entry as it was.
void read_schedule_record(InputUnit& in, const char* what, int32_t& k, Yearly& L, Yearly& M,
                          Yearly& H) {
  const float untouched = std::numeric_limits<float>::quiet_NaN();  // never read from a deck
  float v[3] = {untouched, untouched, untouched};
  read_values(in, what, k, v);
  check_range(in, "pattern year", k, 1, kYears);
  Yearly* dest[3] = {&L, &M, &H};
  for (int j = 0; j < 3; ++j) {
    if (std::bit_cast<uint32_t>(v[j]) == std::bit_cast<uint32_t>(untouched)) continue;
    (*dest[j])[k - 1] = v[j];
    if (CheckLog* log = in.check_log()) log->moved(&v[j], &(*dest[j])[k - 1]);
  }
}

}  // namespace

void read_econ_records(InputUnit& in, EconData& e, EconInputCarry& w, const InputOverride* ov) {
  EconScalars& s = e.s;
  EconYearly& y = e.y;
  const char* control = "economic controls";
  read_values(in, control, s.NPRJYR, s.ISTATE, s.IDIST, s.IPRTEC, s.IFITOP, w.IPRCIN, w.NTANG,
              w.NINTG, s.IDISCM, s.ISECDF, s.IBORRW);
  // The yearly tables hold 50 years and the state table 53 codes.
  check_range(in, "NPRJYR", s.NPRJYR, 1, kYears);
  if (w.NTANG > kYears)
    out_of_range(in, "NTANG must be at most 50", w.NTANG);
  if (w.NINTG > kYears)
    out_of_range(in, "NINTG must be at most 50", w.NINTG);
  if (s.ISTATE > kNoStateCode)
    out_of_range(in, "ISTATE must be at most 53", s.ISTATE);

  if (s.IBORRW != 0) read_values(in, "loan record", s.PCTBOR, s.RATDBT, s.IRPAY1, s.IRPAY2);
  after_read(ov, DeckRecord::Loan);
  read_values(in, "facility costs", s.CAPCMP, s.CAPWGT, s.CAPWTR, s.CAPSUR, s.CAPWEL,
              s.CAPPLT);
  after_read(ov, DeckRecord::FacilityCosts);
  read_values(in, "unit costs record", s.WKOPAT, s.CWTRT, s.CWDSP, s.CCMPML, s.CTECH);
  after_read(ov, DeckRecord::OperatingCosts);
  read_values(in, "working capital", s.WCAPMO, s.STRTUP, s.OILUNC);
  after_read(ov, DeckRecord::WorkingCapital);
  read_values(in, "wells record", s.WPP1, s.WPP2, s.WPP3, s.WPP4);
  after_read(ov, DeckRecord::WellsPerPattern);
  read_values(in, "rates record", s.DISCNT, s.FINFL, s.ROYRAT, s.SEVRAT, s.FITRAT, s.ITCRAT,
              s.DEPYRS, s.SITRAT);
  after_read(ov, DeckRecord::Rates);
  read_values(in, "windfall tax record", s.WPTRAT, s.WPTPHO, s.WPTEND, s.STRTDT, s.WPTBAS);
  after_read(ov, DeckRecord::WindfallTax);
  read_values(in, "pre-project oil", s.SECBAS, s.SECRT0, s.SECDCL);
  after_read(ov, DeckRecord::PreProjectOil);
  const std::size_t years = static_cast<std::size_t>(s.NPRJYR);
  if (s.ISECDF == 1) {
    std::span<float> secoil(e.SECOIL, years);
    read_values(in, "SECOIL record", secoil);
  }
  after_read(ov, DeckRecord::PreProjectOilByYear);
  read_values(in, "escalation record", s.ESCOIL, s.ESCOPC, s.ESCDRV, s.ESCTAN, s.ESCINT, s.ESCWKO);
  after_read(ov, DeckRecord::Escalation);
  std::span<float> patnew(y.PATNEW, years);
  read_values(in, "pattern starts", patnew);
  after_read(ov, DeckRecord::PatternStarts);
  if (w.IPRCIN > 0) {
    read_values(in, "oil price record", y.OILPL[0], y.OILPM[0], y.OILPH[0]);
    read_values(in, "fixed cost record", y.FOPCL[0], y.FOPCM[0], y.FOPCH[0]);
    read_values(in, "variable costs", y.VOPCL[0], y.VOPCM[0], y.VOPCH[0]);
    read_values(in, "driver cost record", y.ELECL[0], y.ELECM[0], y.ELECH[0]);
  }
  after_read(ov, DeckRecord::PricesAndCosts);
  for (int32_t n = 0; n < w.NTANG; ++n)
    read_schedule_record(in, "tangible schedule", w.KPAT, y.TANPL, y.TANPM, y.TANPH);
  after_read(ov, DeckRecord::TangibleSchedule);
  for (int32_t n = 0; n < w.NINTG; ++n)
    read_schedule_record(in, "intangible schedule", w.KPAT, y.ITNPL, y.ITNPM,
                         y.ITNPH);
  after_read(ov, DeckRecord::IntangibleSchedule);
}

}  // namespace pyrald
