/*
 * Turns the text of a part file back into checked records, and converts a run's outcome to and
 * from CSV fields. read_part_file works through the text in file order: first line, study lines up
 * to the digest, then the rows, each step starting at the offset where the last one ended. A fault
 * ends in bad_part, which does not return, so later steps rely on what earlier ones established.
 * Outcome fields are found by position alone, so write_part_outcome and part_outcome have to keep
 * the same order.
 */
#include "studies/part_file_rows.h"

#include <algorithm>
#include <utility>

#include "io/fatal.h"
#include "io/sha256.h"

namespace pyrald {

void bad_part(const PartFile& p, long record, std::string_view problem) {
  fail(p.name, record, problem, {}, p.role);
}

namespace {

// The study lines after the first line, up to and with the part_sha256 line;
// returns where the CSV rows begin and checks the digest.
std::size_t read_study_lines(PartFile& p, std::size_t at) {
  long line = 1;
  for (;;) {
    ++line;
    const std::size_t eol = p.text.find("\r\n", at);
    if (eol == std::string::npos)
      bad_part(p, line, "no " + std::string(kPartDigestName) + " line (cut short, or made by an older pyrald)");
    const std::string_view l = std::string_view(p.text).substr(at, eol - at);
    const std::size_t colon = l.find(": ");
    const std::string_view name = l.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos)
      bad_part(p, line, "not a study line 'NAME: VALUE' (made by an older pyrald, or edited)");
    // Reached only with a colon found: npos + 2 would wrap round to 1 and give a wrong value.
    const std::string_view value = l.substr(colon + 2);
    if (name == kPartDigestName) {
      // The digest cannot cover its own line, so that line is cut out with its CR LF. What remains
      // is what part_text hashed: the head followed by the rows.
      const std::string rest = p.text.substr(0, at) + p.text.substr(eol + 2);
      if (sha256_hex(rest) != value)
        bad_part(p, line, std::string(kPartDigestName) +
                              " does not match the part's bytes: the part was edited or cut short");
      p.header_line = line + 1;
      return eol + 2;
    }
    p.study.emplace_back(std::string(name), std::string(value));
    at = eol + 2;
  }
}

}  // namespace

PartFile read_part_file(const std::string& name, std::string text, const PartFormat& format) {
  const std::string_view kind = format.kind, role = format.role;
  const std::size_t columns = format.columns.size();
  const bool exact = format.exact;
  PartFile p;
  p.name = name;
  p.role = role;
  // Moved in before anything is parsed, because the records' raw views point into p.text. Changing
  // that string afterwards would leave them dangling.
  p.text = std::move(text);
  const std::size_t eol = p.text.find("\r\n");
  if (eol == std::string::npos || !parse_part_line(std::string_view(p.text).substr(0, eol), kind, format.unit, p.line))
    bad_part(p, 1, "not a " + std::string(role) + " (its first line is not 'pyrald " + std::string(kind) +
                       " part I of N: ...')");
  const std::size_t rows = read_study_lines(p, eol + 2);
  // A text with no records counts as not parsed, so the uses of front() below have a header to
  // look at.
  const bool parsed = parse_csv(std::string_view(p.text).substr(rows), p.records) && !p.records.empty();
  // A header whose first fields are not the format's columns is refused as
  // such, before its count of fields: a part of another release has other
  // columns (the outcome gained the standard measures') in any number.
  if (parsed) {
    const std::vector<std::string>& found = p.records.front().fields;
    // The size is tested first because std::equal walks the whole of format.columns and would run
    // past a shorter header.
    if (found.size() < columns || !std::equal(format.columns.begin(), format.columns.end(), found.begin())) {
      std::string problem = "header is not a ";
      problem.append(role).append("'s: its columns are not those of this release (a part of another one, or "
                                  "edited): make it again");
      bad_part(p, p.header_line, problem);
    }
  }
  // An exact format allows no further columns; otherwise extra ones may follow the format's own.
  // Record 0 blames the file as a whole.
  if (!parsed ||
      (exact ? p.records.front().fields.size() != columns : p.records.front().fields.size() < columns))
    bad_part(p, 0, "malformed CSV rows (the file is cut short or was edited)");
  const std::vector<std::string>& header = p.records.front().fields;
  const std::size_t width = header.size();
  for (std::size_t r = 0; r < p.records.size(); ++r)
    if (p.records[r].fields.size() != width)
      bad_part(p, p.record(r), "row with another number of fields than the header");
  return p;
}

// An empty field reads as 0 and is not malformed, as read_csv_real has it.
float part_real(const PartFile& p, long record, const std::string& s) {
  float v = 0;
  if (!read_csv_real(s, v)) bad_part(p, record, "malformed number '" + s + "'");
  return v;
}

void write_part_outcome(CsvFile& f, const SweepOutcome& o) {
  f.real(o.recovery);
  f.text(o.economics ? "yes" : "no");
  for (float v : {o.economic_life, o.cum_atcf, o.mean_dcf, o.rate_of_return, o.payout, o.investment_efficiency})
    f.real(v);
  for (const StandardOutcome& m : o.standard) {
    f.exact(m.npv10);
    // A found rate is written as the word "rate" and not through irr_code; part_irr_outcome
    // reverses this.
    f.text(m.irr_outcome == IrrOutcome::rate ? "rate" : irr_code(m.irr_outcome));
    f.exact(m.irr_pct);
    f.text(m.payout_discounted.paid_out ? "yes" : "no");
    f.exact(m.payout_discounted.years);
  }
}

namespace {

double part_double(const PartFile& p, long record, const std::string& s) {
  double v = 0;
  if (!read_csv_double(s, v)) bad_part(p, record, "malformed number '" + s + "'");
  return v;
}

// Compares s with the code of each outcome that has no rate. An outcome added to IrrOutcome has to
// join this list, or parts holding its code would be refused.
IrrOutcome part_irr_outcome(const PartFile& p, long record, const std::string& s) {
  for (IrrOutcome o : {IrrOutcome::never_negative, IrrOutcome::never_positive, IrrOutcome::no_root})
    if (s == irr_code(o)) return o;
  if (s != "rate") bad_part(p, record, "malformed rate of return outcome '" + s + "'");
  return IrrOutcome::rate;
}

}  // namespace

// The fields are indexed without a check, so the caller has to see that f holds at least
// kOutcomeColumns fields from at.
SweepOutcome part_outcome(const PartFile& p, long record, const std::vector<std::string>& f, std::size_t at) {
  SweepOutcome o;
  o.recovery = part_real(p, record, f[at]);
  o.economics = f[at + 1] == "yes";
  // In the order write_part_outcome puts them out; swapping two here would exchange their values
  // without any error.
  float* figures[] = {&o.economic_life, &o.cum_atcf, &o.mean_dcf, &o.rate_of_return, &o.payout,
                      &o.investment_efficiency};
  for (std::size_t k = 0; k < 6; ++k) *figures[k] = part_real(p, record, f[at + 2 + k]);
  std::size_t k = at + 8;
  for (StandardOutcome& m : o.standard) {
    m.npv10 = part_double(p, record, f[k]);
    m.irr_outcome = part_irr_outcome(p, record, f[k + 1]);
    m.irr_pct = part_double(p, record, f[k + 2]);
    m.payout_discounted.paid_out = f[k + 3] == "yes";
    m.payout_discounted.years = part_double(p, record, f[k + 4]);
    // Ten columns over two timings make five each: with at = 0 the first timing takes fields 8 to
    // 12 and the second 13 to 17.
    k += kStandardPartColumns / 2;
  }
  return o;
}

}  // namespace pyrald
