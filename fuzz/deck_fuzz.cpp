// Whole decks run through the case loop: the deck and the plot file in a
// private temporary directory, the report and the console in memory.
//
// Input: the deck's bytes. The only accepted outcomes are a normal end of the
// deck and a fatal error (FatalError) whose report names the deck and the
// record and fits its first line in 80 columns; a second run of the same deck
// must give the same output. A run that ends normally without a warning
// must have run every case of the deck that an END record ends, and every
// non-blank record of the deck is either read by a case (its reads, or the
// END record that ends its copy) or named by a warning (from its first to its
// last record); a closing END with nothing after it harms nothing. An internal error (std::logic_error), any other exception or a
// sanitizer report is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/case_loop.h"
#include "file_contents.h"
#include "records/run_state.h"
#include "io/fatal.h"
#include "io/units.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "deck_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The deck is read from a file, as the program reads it. A case that asks for
// plots creates its plot file under the name typed on the console: the harness
// types a path beside the deck, in a directory made once for the process and
// removed at its end.
struct WorkDirectory {
  std::string dir, deck, plot;
  WorkDirectory() {
    dir = (std::filesystem::temp_directory_path() / "pyrald-deck-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) finding("cannot make a temporary directory", dir);
    deck = dir + "/deck.dat";
    plot = dir + "/plot.out";
  }
  ~WorkDirectory() {
    ::unlink(deck.c_str());
    ::unlink(plot.c_str());
    ::rmdir(dir.c_str());
  }
};

const WorkDirectory& work() {
  static const WorkDirectory w;
  return w;
}

void write_deck(std::string_view bytes) {
  std::FILE* f = std::fopen(work().deck.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    finding("cannot write the deck file", work().deck);
}

void check_fatal_report(const std::string& report) {
  std::size_t nl = report.find('\n');
  if (nl == std::string::npos || nl > 80) finding("first report line missing or wider than 80", report);
  if (report.rfind("pyrald: ", 0) != 0) finding("error report without the program's name", report);
  std::string first = report.substr(0, nl);
  // Every fatal error here is a read of one of the deck's records. The deck's
  // long temporary path may be shortened on the first line; then the next
  // line gives it whole.
  if (first.find(".dat record ") == std::string::npos) finding("error report names no deck record", report);
  const bool shortened = first.find(" " + work().deck + " record ") == std::string::npos;
  if (shortened && report.find("\n  file: " + work().deck + "\n") == std::string::npos)
    finding("shortened deck name not given in full", report);
}

struct Outcome {
  std::string report, console, plot, error, warnings;
  long not_run = 0;
  bool any_warning = false;
  // Deck records read by a case, and those a warning names: [first, last].
  std::vector<std::pair<long, long>> read, named;
  bool operator==(const Outcome&) const = default;
};

Outcome run_deck() {
  auto st = std::make_unique<pyrald::RunState>();
  st->units.deck = pyrald::InputUnit::open_old(work().deck, "input deck");
  st->units.report = pyrald::OutputUnit::in_memory("report", true);
  st->units.scratch = pyrald::ScratchFile::create();
  st->units.console_out = pyrald::OutputUnit::in_memory("console output", false);
  st->units.console_in = pyrald::InputUnit::from_string("console input", work().plot + "\n");
  st->cc.LUSCR = pyrald::kScratchUnit;
  st->cc.LUOUT = pyrald::kReportUnit;
  st->cc.LUPLT = pyrald::kPlotUnit;

  Outcome out;
  pyrald::DeckWarnings warnings;
  try {
    pyrald::run_cases(*st, warnings, [&](const pyrald::CaseIdentity&, const pyrald::RunState& s) {
      // The records its reads took, from the first of its copy, and its END.
      const pyrald::InputUnit& copy = *s.units.scratch.in;
      const long first = copy.reported_record() - copy.record_number() + 1;
      out.read.push_back({first, copy.reported_record()});
      out.read.push_back({s.units.deck->record_number(), s.units.deck->record_number()});
    });
    st->write(st->cc.LUOUT, "(1H1)");
    out.not_run = warnings.records_not_run();
    out.any_warning = warnings.any();
    for (const pyrald::DeckWarnings::Warning& w : warnings.warnings()) out.named.push_back({w.record, w.last});
  } catch (const pyrald::FatalError& e) {
    out.error = e.what();
    check_fatal_report(out.error);
  }
  out.warnings = warnings.text("deck.dat");
  if (st->units.plot) st->units.plot->close();
  st->units.deck->close();
  st->units.report->close();
  st->units.scratch.close();
  out.report = st->units.report->contents();
  out.console = st->units.console_out->contents();
  out.plot = file_contents(work().plot);
  ::unlink(work().plot.c_str());
  return out;
}

// The cases that END records end, counted on the deck's bytes apart from the
// program's reader: records end at CR LF, LF or CR; a record beginning with
// code 26 ends the deck; a record whose first four columns (blank-padded) are
// "END " ends a case. An empty case ends the run, so counting stops there.
long cases_ended(std::string_view deck) {
  long cases = 0, records = 0;
  for (std::size_t i = 0; i < deck.size() && deck[i] != 26;) {
    std::size_t j = i;
    while (j < deck.size() && deck[j] != '\n' && deck[j] != '\r') ++j;
    std::string head(deck.substr(i, std::min<std::size_t>(4, j - i)));
    head.resize(4, ' ');
    if (head == "END ") {
      if (records == 0) break;
      ++cases;
      records = 0;
    } else {
      ++records;
    }
    i = j + (j + 1 < deck.size() && deck[j] == '\r' && deck[j + 1] == '\n' ? 2 : 1);
  }
  return cases;
}

// The non-blank records of the deck, by number, as the program's reader
// splits them (on past an end-of-file mark, as a run does when it counts what
// it leaves unrun).
std::vector<long> non_blank_records(std::string_view deck) {
  auto in = pyrald::InputUnit::from_string("deck", deck);
  std::vector<long> out;
  std::string rec;
  for (;;) {
    if (!in->next_record(rec, 80)) {
      if (!in->resume_after_mark()) break;
      continue;
    }
    if (in->dropped_text() || rec.find_first_not_of(" \t") != std::string::npos) out.push_back(in->record_number());
  }
  return out;
}

bool is_end_record(std::string_view deck, long record) {
  auto in = pyrald::InputUnit::from_string("deck", deck);
  std::string rec;
  for (long k = 0; k < record;) {
    if (in->next_record(rec, 80)) ++k;
    else if (!in->resume_after_mark()) return false;
  }
  rec.resize(std::max<std::size_t>(rec.size(), 4), ' ');
  return rec.compare(0, 4, "END ") == 0;
}

// No record is dropped without a word.
void check_every_record_accounted(std::string_view deck, const Outcome& out) {
  const std::vector<long> records = non_blank_records(deck);
  auto within = [](const std::vector<std::pair<long, long>>& spans, long r) {
    for (const auto& [first, last] : spans)
      if (r >= first && r <= last) return true;
    return false;
  };
  for (std::size_t k = 0; k < records.size(); ++k) {
    const long r = records[k];
    if (within(out.read, r) || within(out.named, r)) continue;
    if (k + 1 == records.size() && is_end_record(deck, r)) continue;  // a closing END
    finding("a non-blank deck record was neither read by a case nor named by a warning",
            "record " + std::to_string(r) + "\n" + out.warnings);
  }
}

// Every case that runs starts its report under the banner.
long banners(const std::string& report) {
  const std::string line = "\r\n *      QUORVEL                           *\r\n";
  long n = 0;
  for (std::size_t p = report.find(line); p != std::string::npos; p = report.find(line, p + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  write_deck(std::string_view(reinterpret_cast<const char*>(data), size));
  const Outcome first = run_deck();
  // Every report begins with a page eject, the deck echo's or the final one:
  // a fatal error comes only after a case was echoed.
  if (first.report.rfind("\f\r", 0) != 0) finding("report does not begin with a page eject", first.report.substr(0, 80));
  // A run depends on its deck alone: state kept from an earlier run in the
  // same process (a static left in a routine) would show here.
  if (!(run_deck() == first)) finding("a second run of the same deck gives other output", first.error);
  // No case is lost without a word.
  const std::string_view deck(reinterpret_cast<const char*>(data), size);
  if (first.error.empty() && !first.any_warning && banners(first.report) < cases_ended(deck))
    finding("a case ended by END was not run, and no warning says so", first.warnings);
  if (first.error.empty()) check_every_record_accounted(deck, first);
  return 0;
}
