#include "deck_tools/deck_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "run/case_loop.h"
#include "run/deck_warnings.h"
#include "run/exit_status.h"
#include "run/run_failure.h"
#include "io/blanks.h"
#include "io/fatal.h"
#include "records/deck_records.h"
#include "records/keyword_deck.h"
#include "records/unused_inputs.h"
#include "io/reader.h"

namespace pyrald {
namespace {

std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string trimmed(const std::string& s) { return std::string(without_trailing_blanks(s)); }

class DeckCheck {
 public:
  DeckCheck(const std::string& path, const std::string* text, std::FILE* out) : out_(out) {
    st_ = std::make_unique<RunState>();
    Units& u = st_->units;
    u.console_out = OutputUnit::in_memory("console output", false);  // no prompt is ever shown
    u.console_in = InputUnit::from_string("console input", "");
    u.scratch = ScratchFile::create();
    u.deck = text ? InputUnit::from_string(path, card_text_of(path, *text)) : open_deck_unit(path);
    deck_name_ = u.deck->name();
    fresh_outputs();
    st_->PLTNAM = "(deck check: no plot file)";  // never asks for one
    wire_units(st_->cc);
    u.scratch.in->set_check_log(&log_);
    warnings_.keep_notes();
    // Pattern year 1 of the capital schedules as read, for the inputs they override.
    watch_.changes.push_back({DeckRecord::TangibleSchedule, &st_->econ.y.TANPM[0], std::nullopt, &year_one_[0]});
    watch_.changes.push_back({DeckRecord::IntangibleSchedule, &st_->econ.y.ITNPM[0], std::nullopt, &year_one_[1]});
    st_->input_override = &watch_;
  }

  int run() {
    run_cases(
        *st_, warnings_, [this](const CaseIdentity& id, const RunState& st) { case_done(id, st, nullptr); },
        [this](const FatalError& e, const CaseIdentity& id, const RunState& st) {
          if (e.parts().file != deck_name_ || e.parts().record <= 0) return false;  // not the deck's fault
          case_done(id, st, &e.parts());
          return true;
        });
    run_ended();
    const std::string count = count_ == 0   ? "no problems"
                              : count_ == 1 ? "1 problem"
                                            : std::to_string(count_) + " problems";
    std::fputs((count + " in " + printable(deck_name_) + "\n").c_str(), out_);
    if (std::fflush(out_) != 0) fail_errno("standard output", 0, "write failed", errno);
    return count_ == 0 ? kExitNormal : kExitFatal;
  }

 private:
  // The report and plot of a case are only looked at for the case's own
  // messages, then dropped.
  void fresh_outputs() {
    st_->units.report = OutputUnit::in_memory("report", true);
    st_->units.plot = OutputUnit::in_memory("plot", false);
  }

  // The record that a read of 'what' began at in this case, and its text.
  const CheckLog::Read* read_of(const char* what) const {
    for (auto r = log_.reads.rbegin(); r != log_.reads.rend(); ++r)
      if (r->what == what) return &*r;
    return nullptr;
  }

  // The declared record and field whose variable this is (none: not a deck value).
  static std::pair<const RecordDecl*, const FieldDecl*> declaration_of(const void* variable, const RunState& st) {
    for (const RecordDecl& r : deck_records())
      for (const FieldDecl& f : r.fields)
        if (address_of(f, st) == variable) return {&r, &f};
    return {nullptr, nullptr};
  }

  void case_done(const CaseIdentity& id, const RunState& st, const Problem* stopped) {
    std::vector<Problem> found = std::move(log_.problems);
    for (Problem& n : log_.notes) {
      n.note = true;
      found.push_back(std::move(n));
    }
    for (const DeckWarnings::Note& n : warnings_.take_wide_records()) found.push_back(wide_record(n));
    for (const void* variable : log_.missing) {
      // A malformed value is already listed: the value it leaves missing is the same problem.
      if (std::find(log_.malformed.begin(), log_.malformed.end(), variable) != log_.malformed.end()) continue;
      const auto [record, field] = declaration_of(variable, st);
      if (!field) continue;
      const CheckLog::Read* r = read_of(record->name);
      found.push_back({deck_name_, r ? r->record : 0, std::string("REQUIRED ") + field->missing + " NOT INPUT",
                       r ? trimmed(r->text) : std::string(), record->name});
    }
    add_replaced_values(found);
    if (!stopped) add_inputs_without_effect(found, st);
    if (stopped) found.push_back(*stopped);
    add_new_warnings(found);
    // The run ends with this case: what it leaves unrun is known only then.
    const bool no_economic_title = !stopped && st.cc.IECON > 0 && !id.economics;
    // Where each variable got its value stays known: a null value keeps it.
    CheckLog next;
    next.values = std::move(log_.values);
    log_ = std::move(next);
    fresh_outputs();
    if (no_economic_title) held_ = std::move(found);
    else print_in_deck_order(found);
  }

  // The inputs another input or record of the case overrides, as notes.
  void add_inputs_without_effect(std::vector<Problem>& found, const RunState& st) {
    ReadValues values;
    values.burn_zones = st.cc.NBZ;
    values.value = [&](std::string_view label) -> std::optional<float> {
      if (label == "ISECDF") return static_cast<float>(st.econ.s.ISECDF);
      if (label == "TANPM(1)" || label == "ITNPM(1)") {
        const float v = year_one_[label == "TANPM(1)" ? 0 : 1];
        return std::isnan(v) ? std::nullopt : std::optional<float>(v);
      }
      return as_read(label, st);
    };
    for (const UnusedInput& u : unused_inputs(values)) {
      const CheckLog::Read* r = read_of(deck_record(u.rule->record).name);
      Problem p{deck_name_, r ? r->record : 0, u.note(), r ? trimmed(r->text) : std::string(),
                deck_record(u.rule->record).name};
      p.note = true;
      found.push_back(std::move(p));
    }
    std::fill(std::begin(year_one_), std::end(year_one_), std::numeric_limits<float>::quiet_NaN());
  }

  // A real of the case's records as this case's read gave it (0 when the
  // read left it out); none when the case read no such record.
  std::optional<float> as_read(std::string_view label, const RunState& st) const {
    for (const RecordDecl& rec : deck_records())
      for (const FieldDecl& f : rec.fields) {
        if (f.label() != label || f.type == FieldType::Integer) continue;
        const CheckLog::Read* r = read_of(rec.name);
        if (!r) return std::nullopt;
        const auto v = log_.values.find(address_of(f, st));
        if (v == log_.values.end() || v->second.record < r->record) return 0.0f;
        std::string_view text = v->second.text;
        if (const std::size_t star = text.find('*'); star != std::string_view::npos) text = text.substr(star + 1);
        float x = 0;
        return parse_real(text, x) ? x : 0.0f;
      }
    return std::nullopt;
  }

  // The warnings a run gives, with the same records and reasons.
  void add_new_warnings(std::vector<Problem>& found) {
    const auto& all = warnings_.warnings();
    for (; warnings_taken_ < all.size(); ++warnings_taken_) {
      const DeckWarnings::Warning& w = all[warnings_taken_];
      Problem p{deck_name_, w.record, w.problem, w.text, w.what};
      p.record_shown = w.record_shown;
      found.push_back(std::move(p));
    }
  }

  // The values that the input checks replaced, in the order of the deck's
  // text (not of the checks), each with its record and its text there.
  void add_replaced_values(std::vector<Problem>& found) const {
    struct Replaced {
      const CheckLog::Value* value;  // null: never read from the deck
      const std::string* problem;
      std::pair<long, std::size_t> place() const {
        return value ? std::pair(value->record, value->column) : std::pair(0L, std::size_t{0});
      }
    };
    std::vector<Replaced> replaced;
    for (const CheckLog::Replaced& r : log_.replaced) {
      const auto v = log_.values.find(r.variable);
      replaced.push_back({v == log_.values.end() ? nullptr : &v->second, &r.problem});
    }
    std::stable_sort(replaced.begin(), replaced.end(),
                     [](const Replaced& a, const Replaced& b) { return a.place() < b.place(); });
    for (const Replaced& r : replaced) {
      if (r.value) found.push_back({deck_name_, r.value->record, *r.problem, r.value->text, r.value->what});
      else found.push_back({deck_name_, 0, *r.problem, {}, {}});
    }
  }

  // The records read but never run, and why.
  void run_ended() {
    std::vector<Problem> found = std::move(held_);
    for (const DeckWarnings::Note& n : warnings_.take_wide_records()) found.push_back(wide_record(n));
    add_new_warnings(found);
    print_in_deck_order(found);
  }

  Problem wide_record(const DeckWarnings::Note& n) const {
    return {deck_name_, n.record, "characters beyond column 80 are not read", n.text, {}};
  }

  void print_in_deck_order(std::vector<Problem>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Problem& a, const Problem& b) { return a.record < b.record; });
    for (const Problem& p : found) print(p);
  }

  void print(const Problem& p) {
    std::string line = printable(p.file);
    if (p.record > 0 && p.record_shown) line += " record " + std::to_string(p.record);
    line += p.note ? ": note: " : ": ";
    line += p.problem;
    if (!p.what.empty()) line += " (" + p.what + ")";
    if (!p.text.empty()) line += ", '" + printable(p.text) + "'";
    line += "\n";
    if (std::fputs(line.c_str(), out_) < 0) fail_errno("standard output", 0, "write failed", errno);
    if (!p.note) ++count_;
  }

  std::FILE* out_;
  DeckWarnings warnings_;
  std::unique_ptr<RunState> st_;
  std::string deck_name_;
  CheckLog log_;
  InputOverride watch_;
  float year_one_[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  long count_ = 0;
  std::size_t warnings_taken_ = 0;  // of warnings_.warnings(), those listed so far
  std::vector<Problem> held_;   // that case's other problems, listed with it
};

}  // namespace

int check_deck(const std::string& deck_path, std::FILE* out, const std::string* text) {
  return run_reporting_failure(
      [&] {
        DeckCheck check(deck_path, text, out);
        return check.run();
      },
      [](bool) {});
}

}  // namespace pyrald
