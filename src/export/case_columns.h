// The two columns that open every row of the CSV tables: the case's number in
// the deck and its title.
#pragma once
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "io/blanks.h"
#include "records/case_identity.h"
#include "records/unit_system.h"

namespace pyrald {

inline constexpr std::string_view kCaseColumns[] = {"case", "title"};

// The title without the blanks that pad its record to 80 columns.
inline std::string_view case_title(const CaseIdentity& id) {
  return without_trailing_blanks(std::string_view(id.title, sizeof id.title));
}

// A table's header: the case columns, then the columns named in 'then', then
// the name of each column in 'columns' (its ColumnDecl 'column') in the
// unit system.
template <typename Columns>
std::vector<std::string> csv_header(std::initializer_list<std::string_view> then, const Columns& columns,
                                    UnitSystem u) {
  std::vector<std::string> h(std::begin(kCaseColumns), std::end(kCaseColumns));
  h.insert(h.end(), then.begin(), then.end());
  for (const auto& c : columns) h.push_back(column_name(u, c.column));
  return h;
}

inline void write_case_columns(CsvFile& f, const CaseIdentity& id) {
  f.integer(id.number);
  f.text(case_title(id));
}

// Booleans as spreadsheets and data-frame readers take them.
inline const char* true_false(bool b) { return b ? "true" : "false"; }

// The outcome codes the economic report prints in place of a payout or a
// rate of return, named; empty for a figure.
inline const char* payout_code(float payout) { return payout == 999.99f ? "not_paid_out" : ""; }
inline const char* rate_of_return_code(float ror) {
  if (ror == 1000.0f) return "never_negative";
  if (ror == 0.0f) return "never_positive";
  if (ror == -1.0f) return "not_converged";
  return "";
}

}  // namespace pyrald
