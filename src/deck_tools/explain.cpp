#include "deck_tools/explain.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "run/case_loop.h"
#include "deck_tools/deck_check.h"
#include "econ_input/cost_factors.h"
#include "run/exit_status.h"
#include "run/run_failure.h"
#include "export/csv_writer.h"
#include "io/blanks.h"
#include "io/fatal.h"
#include "io/stop_signal.h"
#include "io/temporary_file.h"
#include "records/deck_records.h"
#include "run/run_facts.h"
#include "run/run_options.h"
#include "records/keyword_deck.h"
#include "records/unused_inputs.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr std::size_t kWidth = 80;
constexpr const char* kCsvName = "inputs.csv";

bool is_inputs_csv(std::string_view name) { return name == kCsvName; }
constexpr std::size_t kValueIndent = 14;

// One field (or table entry) of a record read.
struct Entry {
  const RecordDecl* record;
  const FieldDecl* field;
  std::string label;      // "DEPTH", "PATNEW(3)"
  const void* variable;   // where its value lives
  uint32_t after_read;    // its bits right after the read
  bool integer;
  bool given;             // this case's record gave it
  bool malformed;
  long kept_from = 0;     // a null value: the case whose record gave what it holds (0: none)
  bool checked = false;
  uint32_t used = 0;      // its bits after the checks
  // A unit operating cost: the report's prices and costs (and most of the
  // analysis) take it times the cost level of the case's oil price and
  // state, when that is not 1.
  float cost_level = 0;   // 0: none
  std::string note = {};  // what the report makes of the value afterwards
};

// The unit operating costs the analysis and the report take times the cost
// level factor F3.
bool at_cost_level(std::string_view name) {
  constexpr std::string_view kCosts[] = {"FOPCL", "FOPCM", "FOPCH", "VOPCL", "VOPCM", "VOPCH", "ELECL",
                                         "ELECM", "ELECH", "WKOPAT", "CWTRT", "CWDSP", "CCMPML", "CTECH"};
  return std::find(std::begin(kCosts), std::end(kCosts), name) != std::end(kCosts);
}

struct Block {
  const RecordDecl* record;
  long deck_record;
  std::vector<Entry> entries;
  bool present = true;  // false: the case has no such record; the checks fill its values
};

uint32_t bits_of(const void* p) { return *static_cast<const uint32_t*>(p); }

// The shortest text that reads back to the value, without an exponent
// where the value has a plain decimal form of a sensible length.
std::string value_text(uint32_t bits, bool integer) {
  if (integer) return std::to_string(std::bit_cast<int32_t>(bits));
  const float v = std::bit_cast<float>(bits);
  const float a = v < 0 ? -v : v;
  if (a == 0.0f || (a >= 1e-4f && a < 1e12f)) return shortest_text(v);
  return csv_real(v);
}

// The value as the rule reads it: above 0 means given.
bool positive(uint32_t bits, bool integer) {
  return integer ? std::bit_cast<int32_t>(bits) > 0 : std::bit_cast<float>(bits) > 0.0f;
}

// What replaced the value, when something did.
std::string rule_of(const Entry& e) {
  const bool changed = e.used != e.after_read;
  const std::string kept = e.given || e.kept_from == 0 ? std::string()
                                                      : "kept from case " + std::to_string(e.kept_from);
  if (!changed) return kept;
  std::string rule;
  if (positive(e.after_read, e.integer) && e.field->given) {
    rule = e.field->given;
  } else {
    rule = rule_text(*e.record, *e.field);
    if (e.field->given && e.field->check == Check::Default && std::bit_cast<float>(e.used) != e.field->value)
      rule += ", then " + std::string(e.field->given);
  }
  if (rule.empty()) rule = "changed by the checks";
  return kept.empty() ? rule : kept + ", " + rule;
}

// Words of 'text' on lines of at most kWidth columns, the first after
// 'first', the others after 'indent' blanks.
void put_wrapped(std::string& out, const std::string& first, const std::string& text, std::size_t indent) {
  std::string line = first;
  std::size_t pos = 0;
  bool line_has_word = false;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (line_has_word && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      line_has_word = false;
    }
    if (line_has_word) line += ' ';
    line += word;
    line_has_word = true;
  }
  out += std::string(without_trailing_blanks(line)) + "\n";
}

class Explain {
 public:
  // capture: inputs.csv's rows kept as cells there, no file written.
  Explain(const std::string& path, const std::string* text, const std::string& csv_dir, bool force, std::FILE* out,
          const std::vector<std::string>& command_line = {}, TableCells* capture = nullptr)
      : out_(out) {
    st_ = std::make_unique<RunState>();
    Units& u = st_->units;
    u.console_out = OutputUnit::in_memory("console output", false);  // no prompt is ever shown
    u.console_in = InputUnit::from_string("console input", "");
    u.files.replace(force);
    if (!text) u.files.protect(path);
    if (!csv_dir.empty()) {
      u.files.check_directory(csv_dir, "CSV directory", "CSV file", is_inputs_csv);
      u.files.add_manifest(csv_dir);  // inputs.csv's run.json, as every export directory has
    }
    u.scratch = ScratchFile::create();
    u.deck = text ? InputUnit::from_string(path, card_text_of(path, *text)) : open_deck_unit(path);
    deck_name_ = u.deck->name();
    if (!csv_dir.empty()) {
      RunOptions asked;
      asked.explain = true;
      asked.csv_dir = csv_dir;
      asked.force = force;
      asked.command_line = command_line;
      u.files.manifest_facts() = run_facts(asked, deck_name_, text ? std::optional<std::string_view>(*text) : std::nullopt);
    }
    fresh_outputs();
    st_->PLTNAM = "(explain: no plot file)";
    wire_units(st_->cc);
    u.scratch.in->set_check_log(&log_);
    watch_.on_read = [this](DeckRecord id, bool present) { record_read(id, present); };
    watch_.on_checked = [this](bool economic) { checked(economic); };
    st_->input_override = &watch_;
    const std::string_view header[] = {"case", "record", "field", "unit", "as_read", "used", "rule"};
    if (capture) {
      csv_ = CsvFile::capture(*capture, header);
    } else if (!csv_dir.empty()) {
      u.files.make_directory(csv_dir, "CSV directory");
      csv_ = CsvFile::create_new(u.files, (std::filesystem::path(csv_dir) / kCsvName).string(), header);
    }
    u.files.begin_run();
  }

  // A failure: the CSV file is removed (an old one stays as it was).
  // Returns the error of a file that could not be dealt with, if any.
  std::string end_after_failure() {
    try {
      if (csv_) csv_->close();
    } catch (const FatalError&) {
    }
    try {
      st_->units.files.finish_or_abandon();
    } catch (const FatalError& e) {
      return e.what();
    }
    return {};
  }

  void run() {
    DeckWarnings warnings;
    run_cases(
        *st_, warnings, [this](const CaseIdentity& id, const RunState&) { case_done(id, nullptr); },
        [this](const FatalError& e, const CaseIdentity& id, const RunState&) {
          if (e.parts().file != deck_name_ || e.parts().record <= 0) return false;  // not the deck's fault
          note_malformed_value();
          if (stopped_.empty()) {
            stopped_ = e.what();
            stop_ = e.parts();
          }
          case_done(id, &e.parts());
          return true;
        });
    if (csv_) csv_->close();
    csv_.reset();
    st_->units.files.finish();
    if (std::fflush(out_) != 0) fail_errno("standard output", 0, "write failed", errno);
  }

  const std::string& stopped() const { return stopped_; }
  const Problem& stop() const { return stop_; }

 private:
  void fresh_outputs() {
    st_->units.report = OutputUnit::in_memory("report", true);
    st_->units.plot = OutputUnit::in_memory("plot", false);
  }

  // The case whose records hold deck record n.
  long case_of(long n) const {
    const auto it = std::upper_bound(case_starts_.begin(), case_starts_.end(), n);
    return static_cast<long>(it - case_starts_.begin());
  }

  void add_entry(Block& b, const FieldDecl& f, const std::string& label, const void* variable) {
    Entry e{b.record, &f, label, variable, bits_of(variable), f.type == FieldType::Integer, false, false};
    const auto v = log_.values.find(variable);
    const long first = case_starts_.back();
    e.given = v != log_.values.end() && v->second.record >= first;
    e.malformed = std::find(log_.malformed.begin(), log_.malformed.end(), variable) != log_.malformed.end();
    // What a record the case lacks holds was cleared or is the checks' own.
    if (!e.given && b.present && v != log_.values.end()) e.kept_from = case_of(v->second.record);
    b.entries.push_back(std::move(e));
  }

  void record_read(DeckRecord id, bool present) {
    const RecordDecl& r = deck_record(id);
    const bool schedule = r.held.when == Presence::When::Count;  // a capital schedule, given per pattern year
    // After the capital schedule records: pattern year 1, when none gave it, is the checks' to fill.
    if (!present && schedule) return schedule_year_one(r);
    Block b{&r, 0, {}, present};
    if (present)
    for (auto it = log_.reads.rbegin(); it != log_.reads.rend(); ++it)
      if (it->what == r.name) {
        b.deck_record = it->record;
        break;
      }
    CaseRecords& rec = *st_;
    for (const FieldDecl& f : r.fields) {
      const auto* p = static_cast<const float*>(f.where(rec));
      switch (f.type) {
        case FieldType::YearList:
          for (int32_t k = 0; k < rec.econ.s.NPRJYR; ++k)
            add_entry(b, f, std::string(f.name) + "(" + std::to_string(k + 1) + ")", p + k);
          break;
        case FieldType::PatternYear: {
          const int32_t k = rec.ecin.KPAT;
          add_entry(b, f, std::string(f.name) + "(" + std::to_string(k) + ")", p + (k - 1));
          break;
        }
        case FieldType::FirstYear:
          add_entry(b, f, f.label(), p);
          break;
        case FieldType::Integer:
        case FieldType::Real:
          add_entry(b, f, f.name, p);
          break;
      }
    }
    // A capital schedule's year is the next record's as well: it is used as read.
    if (schedule) {
      b.entries[0].used = b.entries[0].after_read;
      b.entries[0].checked = true;
    }
    blocks_.push_back(std::move(b));
  }

  void schedule_year_one(const RecordDecl& r) {
    for (const Block& b : blocks_)
      if (b.record == &r && b.present && b.entries[0].after_read == 1u) return;
    Block b{&r, 0, {}, false};
    CaseRecords& rec = *st_;
    for (const FieldDecl& f : r.fields)
      if (f.type == FieldType::PatternYear) add_entry(b, f, f.label(), f.where(rec));
    blocks_.push_back(std::move(b));
  }

  // The values used: after the reservoir checks, or after the economic
  // checks and the data report that prints them.
  void checked(bool economic) {
    const float cost_level = economic ? operating_cost_level() : 0.0f;
    for (Block& b : blocks_) {
      if ((b.record->id >= DeckRecord::EconControls) != economic) continue;
      for (Entry& e : b.entries) {
        if (e.checked) continue;
        e.used = bits_of(e.variable);
        e.checked = true;
        if (e.field->alias && std::string_view(e.field->alias) == "HBURN") whole_net_pay(e);
        if (at_cost_level(e.field->name) && cost_level != 1.0f) e.cost_level = cost_level;
      }
    }
  }

  // The net pay is used whole (the pattern's thickness); the burn zones each
  // take their share of it.
  void whole_net_pay(Entry& e) {
    const uint32_t zone = e.used;
    e.used = std::bit_cast<uint32_t>(st_->HNET);
    if (zone != e.used && st_->cc.NBZ > 1)
      e.note = "each of the " + std::to_string(st_->cc.NBZ) + " burn zones takes " +
               value_text(zone, false);
  }

  // F3 of the case: from the oil price as read (30 when none is given) and
  // the state code as read, as the economic input works it out.
  float operating_cost_level() const {
    float price = 0;
    int32_t state = 0;
    for (const Block& b : blocks_)
      for (const Entry& e : b.entries) {
        if (e.field->name == std::string_view("OILPM")) price = std::bit_cast<float>(e.after_read);
        if (e.field->name == std::string_view("ISTATE")) state = std::bit_cast<int32_t>(e.after_read);
      }
    if (price <= 0.0f) price = 30.0f;
    return ECFTR(price, state).F3;
  }

  // An input another input or record overrides: its rule says so.
  void note_inputs_without_effect() {
    ReadValues values;
    values.burn_zones = st_->cc.NBZ;
    values.value = [this](std::string_view label) -> std::optional<float> {
      for (const Block& b : blocks_)
        if (b.present)
          for (const Entry& e : b.entries)
            if (e.label == label)
              return e.integer ? static_cast<float>(std::bit_cast<int32_t>(e.after_read))
                               : std::bit_cast<float>(e.after_read);
      return std::nullopt;
    };
    for (const UnusedInput& u : unused_inputs(values))
      for (Block& b : blocks_)
        if (b.present && b.record->id == u.rule->record)
          for (Entry& e : b.entries)
            if (e.label == u.rule->field && e.checked)
              e.note += (e.note.empty() ? "" : "; ") + std::string("no effect: ") + u.rule->reason;
  }

  // The state code a case leaves out may be named in the report after the
  // analysis took it: by the state text of an earlier case.
  void note_state_named_later() {
    for (Block& b : blocks_)
      for (Entry& e : b.entries)
        if (e.checked && e.field->name == std::string_view("ISTATE") && bits_of(e.variable) != e.used)
          e.note = "the report then names state " + value_text(bits_of(e.variable), true) +
                   ", an earlier case's";
  }

  // A malformed value is listed as null and the listing goes on, but a run
  // stops at it: the first one of the first such case is the deck's error,
  // as the run reports it (it comes before any later error of its case).
  void note_malformed_value() {
    if (!stopped_.empty() || log_.problems.empty()) return;
    const Problem& p = log_.problems.front();
    stopped_ = error_report(p.file, p.record, p.problem, p.text, p.what);
    stop_ = p;
  }

  void case_done(const CaseIdentity& id, const Problem* stopped) {
    note_malformed_value();
    note_state_named_later();
    note_inputs_without_effect();
    std::string text;
    put_wrapped(text, "Case " + std::to_string(id.number) + ":",
                std::string(without_trailing_blanks(std::string_view(id.title, sizeof id.title))), 2);
    for (const Block& b : blocks_) {
      text += "\n";
      if (b.present) put_wrapped(text, "Deck record " + std::to_string(b.deck_record) + ": " + b.record->name, "", 2);
      else put_wrapped(text, "Not in the deck: " + std::string(b.record->name), "", 2);
      for (const Entry& e : b.entries) put_entry(text, id.number, b, e);
    }
    if (stopped) put_wrapped(text, "", "\nThe case stops here: " + stopped->problem + ".", 2);
    text += "\n";
    if (std::fputs(text.c_str(), out_) < 0) fail_errno("standard output", 0, "write failed", errno);
    if (csv_) csv_->flush();
    blocks_.clear();
    // Where each variable got its value stays known: a null value keeps it.
    CheckLog next;
    next.values = std::move(log_.values);
    log_ = std::move(next);
    fresh_outputs();
    case_starts_.push_back(st_->units.deck->record_number() + 1);
  }

  void put_entry(std::string& text, long case_number, const Block& b, const Entry& e) {
    const FieldDecl& f = *e.field;
    std::string head = "  " + e.label;
    head += std::string(head.size() < kValueIndent ? kValueIndent - head.size() : 1, ' ');
    put_wrapped(text, head, std::string(f.meaning) + (*f.unit ? std::string(" (") + f.unit + ")" : std::string()),
                kValueIndent);
    const std::string as_read = !b.present    ? "none"
                                : e.malformed ? "null (malformed)"
                                : e.given     ? value_text(e.after_read, e.integer)
                                              : "null";
    const std::string used = e.checked ? value_text(e.used, e.integer) : "not reached";
    std::string rule = e.checked ? rule_of(e) : std::string();
    if (e.checked && e.cost_level != 0.0f) {
      const float at_level = (ext)std::bit_cast<float>(e.used) * e.cost_level;
      rule += (rule.empty() ? "" : "; ") + std::string("the report prints ") +
              value_text(std::bit_cast<uint32_t>(at_level), false) + ", times the cost level " +
              shortest_text(e.cost_level);
    }
    if (e.checked && !e.note.empty()) rule += (rule.empty() ? "" : "; ") + e.note;
    std::string values = "as read " + as_read + ", used " + used;
    if (!rule.empty()) values += ": " + rule;
    put_wrapped(text, std::string(kValueIndent, ' '), values, kValueIndent);
    if (!csv_) return;
    csv_->integer(case_number);
    csv_->text(b.record->name);
    csv_->text(e.label);
    csv_->text(f.unit);
    csv_->text(as_read);
    csv_->text(e.checked ? used : std::string());
    csv_->text(rule);
    csv_->end_row();
  }

  std::FILE* out_;
  std::unique_ptr<RunState> st_;
  std::string deck_name_;
  CheckLog log_;
  InputOverride watch_;
  std::vector<Block> blocks_;
  std::vector<long> case_starts_{1};  // the first deck record of each case, from the first
  std::unique_ptr<CsvFile> csv_;
  std::string stopped_;  // the first case stopped by the deck: its error
  Problem stop_;
};

// The status of the deck check: the problems it lists are what the
// listing's rules and stops show. When there are any, their listing goes to
// problems (when given), so that a status of 2 never comes without its
// reasons (a deck whose only case lacks its END record lists no record).
int check_status(const std::string& deck_path, const std::string* text, std::FILE* problems = nullptr) {
  std::FILE* sink = nullptr;
  try {
    sink = create_temporary_file("deck check listing file").file;
  } catch (const FatalError& e) {
    std::fputs(e.what(), stderr);
    return kExitFatal;
  }
  const int checked = check_deck(deck_path, sink, text);
  if (checked != kExitNormal && problems) {
    std::rewind(sink);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, sink)) > 0;) std::fwrite(buffer, 1, n, problems);
  }
  std::fclose(sink);
  return checked;
}

}  // namespace

int explain_deck(const std::string& deck_path, const std::string& csv_dir, bool force, std::FILE* out,
                 const std::vector<std::string>& command_line) {
  std::unique_ptr<Explain> explain;
  const int status = run_reporting_failure(
      [&] {
        explain = std::make_unique<Explain>(deck_path, nullptr, csv_dir, force, out, command_line);
        explain->run();
        return kExitNormal;
      },
      [&](bool) {
        if (explain) std::fputs(explain->end_after_failure().c_str(), stderr);
      });
  if (status != kExitNormal) return status;
  return check_status(deck_path, nullptr, stderr);
}

TableCells explained_inputs(const std::string& deck_path, const std::string* text) {
  TableCells table;
  platform::MemoryStream listing;
  if (!listing.file()) throw std::bad_alloc();
  Explain explain(deck_path, text, {}, false, listing.file(), {}, &table);
  explain.run();
  listing.close();
  return table;
}

ExplainOutcome explain_deck_embedded(const std::string& deck_path, const std::string* text,
                                     const std::string& csv_dir, bool force, std::FILE* out) {
  ExplainOutcome o;
  std::unique_ptr<Explain> explain;
  auto failed = [&](int status, std::string error) {
    o.status = status;
    o.error = std::move(error);
    if (explain) o.error += explain->end_after_failure();
  };
  try {
    explain = std::make_unique<Explain>(deck_path, text, csv_dir, force, out);
    explain->run();
  } catch (const FatalError& e) {
    failed(kExitFatal, e.what());
    o.problem = e.parts();
    return o;
  } catch (const StopRequest& e) {
    failed(e.exit_status(), e.what());
    return o;
  } catch (const std::logic_error& e) {
    failed(kExitInternal, std::string("pyrald: internal error: ") + e.what() + "\n");
    return o;
  } catch (const std::bad_alloc&) {
    failed(kExitFatal, "pyrald: out of memory\n");
    return o;
  }
  o.stopped = explain->stopped();
  o.stop = explain->stop();
  // The problems go where the command line puts them on standard error.
  platform::MemoryStream problems;
  o.status = check_status(deck_path, text, problems.file());
  if (problems.file()) {
    problems.close();
    o.problems = problems.contents();
  }
  return o;
}

}  // namespace pyrald
