#include "studies/part_file_rows.h"

#include <utility>

#include "io/fatal.h"

namespace pyrald {

void bad_part(const PartFile& p, long record, std::string_view problem) {
  fail(p.name, record, problem, {}, p.role);
}

PartFile read_part_file(const std::string& name, std::string text, const PartFormat& format) {
  const std::string_view kind = format.kind, role = format.role;
  const std::size_t columns = format.columns.size();
  const bool exact = format.exact;
  PartFile p;
  p.name = name;
  p.role = role;
  p.text = std::move(text);
  const std::size_t eol = p.text.find("\r\n");
  if (eol == std::string::npos || !parse_part_line(std::string_view(p.text).substr(0, eol), kind, format.unit, p.line))
    bad_part(p, 1, "not a " + std::string(role) + " (its first line is not 'pyrald " + std::string(kind) +
                       " part I of N: ...')");
  const bool parsed = parse_csv(std::string_view(p.text).substr(eol + 2), p.records) && !p.records.empty();
  if (parsed) {
    const std::vector<std::string>& header = p.records.front().fields;
    bool same = header.size() >= columns;
    for (std::size_t k = 0; same && k < columns; ++k) same = header[k] == format.columns[k];
    if (!same) bad_part(p, 2, "its columns are not those of this release (a part of another one): make it again");
  }
  if (!parsed ||
      (exact ? p.records.front().fields.size() != columns : p.records.front().fields.size() < columns))
    bad_part(p, 0, "malformed CSV rows (the file is cut short or was edited)");
  const std::size_t width = p.records.front().fields.size();
  for (std::size_t r = 0; r < p.records.size(); ++r)
    if (p.records[r].fields.size() != width)
      bad_part(p, static_cast<long>(r) + 2, "row with another number of fields than the header");
  return p;
}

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

IrrOutcome part_irr_outcome(const PartFile& p, long record, const std::string& s) {
  for (IrrOutcome o : {IrrOutcome::never_negative, IrrOutcome::never_positive, IrrOutcome::no_root})
    if (s == irr_code(o)) return o;
  if (s != "rate") bad_part(p, record, "malformed rate of return outcome '" + s + "'");
  return IrrOutcome::rate;
}

}  // namespace

SweepOutcome part_outcome(const PartFile& p, long record, const std::vector<std::string>& f, std::size_t at) {
  SweepOutcome o;
  o.recovery = part_real(p, record, f[at]);
  o.economics = f[at + 1] == "yes";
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
    k += kStandardPartColumns / 2;
  }
  return o;
}

}  // namespace pyrald
