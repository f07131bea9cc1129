// Runs the first case of a deck (IECON = 1 or 2) through the reservoir steps and the economic
// input, prints the economic case data that the analysis reads, runs the
// analysis and prints what it stored: one line per field, the name and its
// values with 9 significant digits (enough to give back the same float).
// tools/econ_crosscheck.py compares this with a second implementation of the
// analysis (tools/econ_reference.f90).
//   build/econ_dump DECK
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "combustion/pattern_sizing.h"
#include "econ_analysis/econ.h"
#include "econ_input/inec.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "records/run_state.h"
#include "reservoir/reservoir_input.h"
#include "econ_case_fields.h"

namespace {

using namespace pyrald;

void line(const char* name, const float* a) {
  std::printf("%s", name);
  for (int k = 0; k < kYears; ++k) std::printf(" %.9g", static_cast<double>(a[k]));
  std::printf("\n");
}
void line(const char* name, double v) { std::printf("%s %.9g\n", name, v); }

int dump(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "econ_dump: cannot read %s\n", path.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string deck = ss.str();
  deck = deck.substr(0, deck.find("\nEND") + 1);  // the first case, as its scratch copy

  auto st = std::make_unique<RunState>();
  st->units.report = OutputUnit::in_memory("report", true);
  st->cc.LUOUT = kReportUnit;
  st->cc.LUSCR = kScratchUnit;
  st->cc.LUPLT = kPlotUnit;
  st->units.scratch.in = InputUnit::from_string(path, deck);
  st->units.plot = OutputUnit::in_memory("plot", false);  // a plotting case (IECON = 2) asks for no file name
  clear_case_state(*st);
  InputUnit& scratch = st->units.in(st->cc.LUSCR);
  if (!read_words(scratch, st->econ.y.ECTITL)) return 2;
  INPUT(*st);
  if (st->cc.IECON <= 0) return 1;
  if (st->cc.IERR <= 0) RESV(st->cc, st->res, st->pat, st->sched);
  if (!read_words(scratch, st->econ.y.ECTITL)) return 2;
  const CostLevelFactors fc = INEC(*st, st->cc.NPTS);
  const EconScalars& s = st->econ.s;
  const EconYearly& y = st->econ.y;
  EconResults& r = st->er;

  tools::print_econ_case_data("", *st, fc);
  std::fputs("ECTITL ", stdout);
  std::fwrite(y.ECTITL, 1, sizeof y.ECTITL, stdout);
  std::fputs("\n", stdout);
  std::printf("OUT\n");

  ECON(st->writer, kReportUnit, st->econ, r, st->fluid.APIGRV, 1.0f, fc.F1, fc.F2, fc.F3);
  const CashFlowTable& c = r.c;
  const ProjectStreams& p = r.p;
  for (auto [name, a] :
       {std::pair{"ATCF", c.ATCF}, {"CUMATC", c.CUMATC}, {"CUMATD", c.CUMATD}, {"CUMATK", c.CUMATK},
        {"CUMBTC", c.CUMBTC}, {"CUMBTK", c.CUMBTK}, {"CUMBTD", c.CUMBTD}, {"PVFACT", c.PVFACT}, {"NETOPI", c.NETOPI},
        {"TOTOPC", c.TOTOPC}, {"OVHCST", c.OVHCST}, {"WRKCAP", c.WRKCAP}, {"FEDTAX", c.FEDTAX}, {"WPTAX", c.WPTAX},
        {"WPTADJ", c.WPTADJ}, {"STATAX", c.STATAX}, {"TAXINC", c.TAXINC}, {"INTDEP", c.INTDEP},
        {"DEPREC", c.DEPREC}, {"NETOIL", c.NETOIL}, {"BORROW", p.BORROW}, {"DBTINT", p.DBTINT},
        {"PRNPAY", p.PRNPAY}, {"UNAMRT", p.UNAMRT}})
    line(name, a);
  const ResultScalars& o = r.r;
  for (auto [name, v] :
       {std::pair{"TOTOIL", o.TOTOIL}, {"PRJAOR", o.PRJAOR}, {"PVTANC", o.PVTANC}, {"PVINTC", o.PVINTC},
        {"TGRSAL", o.TGRSAL}, {"TNETSL", o.TNETSL}, {"TTOPC", o.TTOPC}, {"TBTCF", o.TBTCF}, {"TATCF", o.TATCF},
        {"PVGRSS", o.PVGRSS}, {"PVNOIL", o.PVNOIL}, {"DCFBT", o.DCFBT}, {"DCFAT", o.DCFAT}, {"DCFSD", o.DCFSD},
        {"PAYOUT", o.PAYOUT}, {"ECLIFE", o.ECLIFE}, {"RORPCT", o.RORPCT}, {"INVEFF", o.INVEFF},
        {"PVOVRH", o.PVOVRH}, {"PVDINT", o.PVDINT}, {"PVPRIN", o.PVPRIN}, {"TWPTAX", o.TWPTAX},
        {"TFDTAX", o.TFDTAX}})
    line(name, v);
  line("IPRTEC", s.IPRTEC);
  // The steps of the rate-of-return trace as the report prints them.
  const std::string rep = st->units.report->contents();
  const std::string head = "     ---     ----     -----      ----      ------";
  for (std::size_t at = rep.find(head); at != std::string::npos;) {
    at = rep.find("\r\n", at);
    if (at == std::string::npos) break;
    at += 2;
    const std::size_t end = rep.find_first_of("\r\f", at);
    const std::string text = rep.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (text.size() != 49) break;  // "(3X,I5,F10.4,F10.2,F10.4,2X,F10.3)" less its control column
    std::printf("TRACE %s\n", text.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: econ_dump DECK\n", stderr);
    return 2;
  }
  try {
    return dump(argv[1]);
  } catch (const pyrald::FatalError& e) {
    std::fputs(e.what(), stderr);
    return 2;
  }
}
