// Runs the cases of a deck through the reservoir steps and prints what the
// economic input reads from them: the reservoir and pattern scalars and the
// pattern schedule, one line per field, the name and its values with 9
// significant digits (enough to give back the same float). The economic input
// itself is not run. tools/econ_input_crosscheck.py feeds this to a second
// implementation of the economic input (tools/econ_input_reference.f90).
//   build/econ_input_dump DECK
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "combustion/pattern_sizing.h"
#include "io/reader.h"
#include "records/run_state.h"
#include "reservoir/reservoir_input.h"

namespace {

using namespace pyrald;

void line(const char* name, const float* a, int n) {
  std::printf("%s", name);
  for (int k = 0; k < n; ++k) std::printf(" %.9g", static_cast<double>(a[k]));
  std::printf("\n");
}
void line(const char* name, double v) { std::printf("%s %.9g\n", name, v); }

// Runs every case of the deck the way the driver does (one run state, the
// per-case reset, the reservoir input and the performance run) and prints,
// after a "CASE n" line, what the economic input of that case reads.
int dump(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "econ_input_dump: cannot read %s\n", path.c_str());
    return 2;
  }
  std::vector<std::string> cases(1);
  for (std::string rec; std::getline(f, rec);) {
    if (!rec.empty() && rec.back() == '\r') rec.pop_back();
    if ((rec + "    ").compare(0, 4, "END ") == 0) {
      cases.emplace_back();
      continue;
    }
    cases.back() += rec + "\n";
  }
  cases.pop_back();  // records after the last END record are not a case

  auto st = std::make_unique<RunState>();
  st->units.report = OutputUnit::in_memory("report", true);
  st->cc.LUOUT = kReportUnit;
  st->cc.LUSCR = kScratchUnit;
  st->cc.LUPLT = kPlotUnit;
  int n = 0;
  for (const std::string& text : cases) {
    st->units.scratch.in = InputUnit::from_string(path, text);
    clear_case_state(*st);
    InputUnit& scratch = st->units.in(st->cc.LUSCR);
    if (!read_words(scratch, st->econ.y.ECTITL)) break;
    INPUT(*st);
    if (st->cc.IERR <= 0) RESV(st->cc, st->res, st->pat, st->sched);
    std::printf("CASE %d\n", ++n);
    line("IECON", st->cc.IECON);
    line("NPTS", st->cc.NPTS), line("NBZ", st->cc.NBZ), line("DEPTH", st->res.DEPTH);
    line("APIGRV", st->fluid.APIGRV), line("PATARE", st->pat.PATARE), line("HPCOMP", st->pat.HPCOMP);
    line("OOIPTZ", st->res.OOIPTZ);
    const Schedule& s = st->sched;
    for (auto [name, a] : {std::pair{"TIMYRS", s.TIMYRS}, {"CUMOIL", s.CUMOIL}, {"CUMGAS", s.CUMGAS},
                           {"CUMWTP", s.CUMWTP}, {"CUMAIR", s.CUMAIR}, {"CUMWTI", s.CUMWTI}})
      line(name, a, kScheduleSize);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: econ_input_dump DECK\n");
    return 2;
  }
  return dump(argv[1]);
}
