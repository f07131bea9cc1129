#include "run/case_loop.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "combustion/pattern_report.h"
#include "combustion/pattern_sizing.h"
#include "econ_analysis/econ.h"
#include "econ_analysis/econ_report.h"
#include "econ_input/inec.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "io/stop_signal.h"
#include "io/title.h"
#include "plot/plotit.h"
#include "reservoir/reservoir_input.h"

namespace pyrald {
namespace {

// The scratch copy of a case whose records are kept in memory (by the
// hook): the file is not read, so it is written only for a case longer than
// every one before it, whose copy might not fit, and then as one thread
// writes it, so that a write that fails fails at the same record.
class KeptScratchCopy {
 public:
  KeptScratchCopy(ScratchFile& scratch, const CaseCopyHook& hook) : scratch_(scratch), hook_(hook) {}
  // Whether the record just kept, the next of the copy, is to be written:
  // from the first record whose write could reach the file, while the case
  // is longer than any before (those before it are written first).
  bool from_here(RunState& st) {
    if (!written_ && scratch_.file && case_bytes_ + kRecordBytes > scratch_.size &&
        case_bytes_ + kRecordBytes > OutputUnit::kBlockBytes)
      write_before_last(st);
    case_bytes_ += kRecordBytes;
    return written_;
  }
  // At the END record (kept last): whether the copy was written, and so is
  // to be read back as one thread does; a case longer than any before is
  // written now.
  bool at_end(RunState& st) {
    if (!written_ && scratch_.file && case_bytes_ > scratch_.size) write_before_last(st);
    return written_;
  }

 private:
  static constexpr unsigned long long kRecordBytes = 82;  // 80 columns and CR LF
  static constexpr std::size_t kKeptBytes = 81;          // 80 columns and a line end
  // Every record kept but the last one.
  void write_before_last(RunState& st) {
    scratch_.rewind_for_writing();
    const std::string_view kept = hook_.kept_records();
    for (std::size_t at = 0; at + kKeptBytes < kept.size(); at += kKeptBytes)
      st.write(st.cc.LUSCR, "(20A4)", Words{kept.substr(at, 80)});
    written_ = true;
  }
  ScratchFile& scratch_;
  const CaseCopyHook& hook_;
  unsigned long long case_bytes_ = 0;
  bool written_ = false;
};

// A stop signal ends the run between deck records, naming the last record
// read and the case it belongs to.
void stop_at_record(const InputUnit& deck, long case_number, bool in_case) {
  if (stop_signal() == 0) return;
  std::string head = deck.name();
  if (deck.record_number() > 0) head += " record " + std::to_string(deck.record_number());
  const std::string where = in_case           ? "in case " + std::to_string(case_number)
                            : case_number > 1 ? "after case " + std::to_string(case_number - 1)
                                              : std::string("before case 1");
  stop_if_signalled(where, head);
}

// Copies the case's records up to its END record to the scratch file and
// echoes them, numbered, to the report. False at the end of the deck.
bool copy_case_records(RunState& st, DeckWarnings& warnings, long case_number, CaseCopyHook* copy_hook) {
  InputUnit& deck = *st.units.deck;
  ScratchFile& scratch = st.units.scratch;
  const bool kept = copy_hook && copy_hook->keeps_records();
  std::optional<KeptScratchCopy> kept_copy;
  if (kept) kept_copy.emplace(scratch, *copy_hook);
  else scratch.rewind_for_writing();
  warnings.case_started();
  const long first_record = deck.record_number() + 1;
  int32_t NREC = 0;
  char INREC[80];
  for (;;) {
    stop_at_record(deck, case_number, NREC > 0);
    if (!read_words(deck, INREC)) return false;
    warnings.deck_record(deck, std::string_view(INREC, 80));
    if (copy_hook) copy_hook->copied_record(INREC);
    if (!kept && NREC == 0) st.write(st.cc.LUOUT, "(1H1/10X,15HINPUT DECK ECHO/10X,15(1H-))");
    ++NREC;
    if (!kept) st.write(st.cc.LUOUT, "(1X,I4,2X,20A4)", NREC, words(INREC));
    if (std::memcmp(INREC, "END ", 4) == 0) break;
    if (!kept || kept_copy->from_here(st)) st.write(st.cc.LUSCR, "(20A4)", words(INREC));
  }
  if (!kept || kept_copy->at_end(st)) scratch.rewind_for_reading();
  // A read error in the copy names the deck record it came from.
  scratch.in->set_origin(deck.name(), first_record - 1);
  return true;
}

// A scratch file that cannot be written names the deck record being copied.
bool copy_case(RunState& st, DeckWarnings& warnings, long case_number, CaseCopyHook* copy_hook) {
  try {
    return copy_case_records(st, warnings, case_number, copy_hook);
  } catch (const FatalError& e) {
    const std::string& scratch = st.units.scratch.out->name();
    if (e.parts().file != scratch) throw;
    fail(st.units.deck->name(), st.units.deck->record_number(),
         "cannot be copied to the " + scratch + ": " + e.parts().problem);
  }
}


// The case's title record, kept as the case's and printed as its banner;
// false at the end of the copy (a case without records).
bool take_case_title(RunState& st, CaseIdentity& id) {
  if (!read_words(st.units.in(st.cc.LUSCR), st.econ.y.ECTITL)) return false;
  std::memcpy(id.title, st.econ.y.ECTITL, sizeof id.title);
  TITLE(st.writer, st.cc.LUOUT, st.econ.y.ECTITL);
  return true;
}

}  // namespace

std::optional<RunEnd> run_case_pattern(RunState& st, CaseIdentity& id) {
  clear_case_state(st);
  if (!take_case_title(st, id)) return RunEnd::EmptyCase;
  INPUT(st);
  if (st.cc.IERR <= 0) RESV(st.cc, st.res, st.pat, st.sched);
  OUTR(st.writer, st.cc, st.res, st.pat, st.sched);  // also for a case whose input was incomplete
  return std::nullopt;
}

std::optional<RunEnd> run_case_analysis(RunState& st, CaseIdentity& id, const BeforeAnalysis& before_analysis) {
  if (!read_words(st.units.in(st.cc.LUSCR), st.econ.y.ECTITL)) return RunEnd::NoEconomicTitle;
  const CostLevelFactors factors = INEC(st, st.cc.NPTS);
  if (before_analysis) before_analysis(st, factors);
  analyse_case_economics(st, factors);
  id.economics = true;
  return std::nullopt;
}

void analyse_case_economics(RunState& st, const CostLevelFactors& factors) {
  ECON(st.writer, st.cc.LUOUT, st.econ, st.er, st.fluid.APIGRV, 1.0f, factors.F1, factors.F2, factors.F3);
}

std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id) {
  if (std::optional<RunEnd> end = run_case_pattern(st, id)) return end;
  if (st.cc.IECON <= 0) return std::nullopt;
  if (std::optional<RunEnd> end = run_case_analysis(st, id)) return end;
  id.economics = false;  // until its pages are written
  OUTE(st.writer, st.cc.LUOUT, st.econ, st.er);
  if (st.cc.IECON == 2) PLOTIT(st.writer, st.cc.LUPLT, st.econ, kYears);
  id.economics = true;
  return std::nullopt;
}

std::optional<RunEnd> run_case_carried_part(RunState& st, CaseIdentity& id, bool& past_pattern_input) {
  past_pattern_input = false;
  // The reset in parts, each before its first use: this part never reads
  // the schedule, and of the economic tables only the title before the
  // economic input, which clears them again.
  clear_pattern_part(st);
  if (!take_case_title(st, id)) return RunEnd::EmptyCase;
  INPUT(st);
  past_pattern_input = true;
  if (st.cc.IERR <= 0) COEF1(st.res, st.pat);  // the sizing's defaults of WAR and EVMAX stay
  if (st.cc.IECON <= 0) return std::nullopt;
  clear_economic_part(st);
  if (!read_words(st.units.in(st.cc.LUSCR), st.econ.y.ECTITL)) return RunEnd::NoEconomicTitle;
  carry_econ_input(st);
  id.economics = true;
  return std::nullopt;
}

void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case,
               const CaseFailed& case_failed, CaseCopyHook* copy_hook) {
  for (long number = 1;; ++number) {
    if (copy_hook) copy_hook->copying(st);
    const bool copied = copy_case(st, warnings, number, copy_hook);
    if (copy_hook) copy_hook->copied(st, copied);
    if (!copied) return warnings.run_ended(*st.units.deck, RunEnd::DeckExhausted);
    CaseIdentity id;
    id.number = number;
    std::optional<RunEnd> end;
    OutputUnit& report = st.units.out(st.cc.LUOUT);
    const long non_finite_before = report.non_finite();
    try {
      end = copy_hook ? copy_hook->run_case(st, id) : run_case(st, id);
    } catch (const FatalError& e) {
      if (!case_failed || !case_failed(e, id, st)) throw;
      continue;
    }
    if (end == RunEnd::EmptyCase) return warnings.run_ended(*st.units.deck, *end);
    if (!end) warnings.case_read(st.units.in(st.cc.LUSCR).record_number(), st.cc.IECON);
    if (report.non_finite() != non_finite_before) warnings.non_finite_results();
    if (after_case) after_case(id, st);
    if (end) return warnings.run_ended(*st.units.deck, *end);
  }
}

}  // namespace pyrald
