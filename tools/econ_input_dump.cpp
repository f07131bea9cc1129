// Runs the cases of a deck as the driver does and prints, for each case, what
// the economic input reads from the reservoir steps (the reservoir and
// pattern scalars and the pattern schedule), then, for an economic case, what
// the economic input hands to the analysis (the "ECON" lines, after the
// yearly escalation) and what the plots read after the analysis (the "PLOT"
// lines). One line per field, the name and its values with 9 significant
// digits (enough to give back the same float).
// tools/econ_input_crosscheck.py feeds the reservoir lines to a second
// implementation of the economic input (tools/econ_input_reference.f90) and
// compares the ECON lines with what that prints; tools/plot_crosscheck.py
// draws the plot pages from the PLOT lines.
//   build/econ_input_dump DECK
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "combustion/pattern_report.h"
#include "combustion/pattern_sizing.h"
#include "econ_analysis/econ.h"
#include "econ_analysis/econ_report.h"
#include "econ_input/inec.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "io/title.h"
#include "econ_case_fields.h"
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
void line(const char* group, const char* name, const float* a) {
  std::printf("%s ", group);
  line(name, a, kYears);
}
void line(const char* group, const char* name, double v) {
  std::printf("%s ", group);
  line(name, v);
}

// What the plot pages read after the analysis: the years to plot (the
// economic life by then), the yearly volumes and the economic title.
void plot_lines(const RunState& st) {
  const EconYearly& y = st.econ.y;
  line("PLOT", "NYRS", st.econ.s.NYRS);
  for (auto [name, a] : {std::pair{"PTOIL", y.PTOIL}, {"PTWTP", y.PTWTP}, {"PTAIR", y.PTAIR}, {"PTWTI", y.PTWTI},
                         {"POILM", y.POILM}, {"PWTP", y.PWTP}, {"PAIR", y.PAIR}, {"PWTI", y.PWTI}})
    line("PLOT", name, a);
  std::fputs("PLOT ECTITL ", stdout);
  std::fwrite(y.ECTITL, 1, sizeof y.ECTITL, stdout);
  std::fputs("\n", stdout);
}

// Runs every case of the deck the way the driver's case loop does (one run
// state, the per-case reset, the reservoir input, the performance run and,
// for an economic case, the economic input, the analysis and its reports,
// into a report kept in memory) and prints, after a "CASE n" line, what the
// economic input of that case reads and, for an economic case, what it
// hands on. A case that stops with an error ends the dump with a "FAILED"
// line.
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
  st->units.plot = OutputUnit::in_memory("plot", false);
  int n = 0;
  for (const std::string& text : cases) {
    st->units.scratch.in = InputUnit::from_string(path, text);
    clear_case_state(*st);
    InputUnit& scratch = st->units.in(st->cc.LUSCR);
    if (!read_words(scratch, st->econ.y.ECTITL)) break;
    try {
      TITLE(st->writer, st->cc.LUOUT, st->econ.y.ECTITL);
      INPUT(*st);
      if (st->cc.IERR <= 0) RESV(st->cc, st->res, st->pat, st->sched);
      OUTR(st->writer, st->cc, st->res, st->pat, st->sched);
    } catch (const FatalError& e) {
      std::printf("FAILED %s\n", e.what());
      break;
    }
    std::printf("CASE %d\n", ++n);
    line("IECON", st->cc.IECON);
    line("NPTS", st->cc.NPTS), line("NBZ", st->cc.NBZ), line("DEPTH", st->res.DEPTH);
    line("APIGRV", st->fluid.APIGRV), line("PATARE", st->pat.PATARE), line("HPCOMP", st->pat.HPCOMP);
    line("OOIPTZ", st->res.OOIPTZ);
    const Schedule& s = st->sched;
    for (auto [name, a] : {std::pair{"TIMYRS", s.TIMYRS}, {"CUMOIL", s.CUMOIL}, {"CUMGAS", s.CUMGAS},
                           {"CUMWTP", s.CUMWTP}, {"CUMAIR", s.CUMAIR}, {"CUMWTI", s.CUMWTI}})
      line(name, a, kScheduleSize);
    if (st->cc.IECON <= 0) continue;
    try {
      if (!read_words(scratch, st->econ.y.ECTITL)) break;
      const CostLevelFactors fc = INEC(*st, st->cc.NPTS);
      tools::print_econ_case_data("ECON ", *st, fc);
      ECON(st->writer, st->cc.LUOUT, st->econ, st->er, st->fluid.APIGRV, 1.0f, fc.F1, fc.F2, fc.F3);
      OUTE(st->writer, st->cc.LUOUT, st->econ, st->er);
      plot_lines(*st);
    } catch (const FatalError& e) {
      std::printf("FAILED %s\n", e.what());
      break;
    }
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
