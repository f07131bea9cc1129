// A strict RFC 4180 reader for checking the CSV files: CR LF row ends, quoted
// fields with doubled quotes; anything else fails the calling test.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pyrald::testing {

using CsvRows = std::vector<std::vector<std::string>>;

// Each pass of the outer loop reads one field and the separator after it. A row is stored only
// once its CR LF is seen, so a failure returns the complete rows before it and drops the partial
// one.
inline CsvRows parse_csv(const std::string& text) {
  CsvRows rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // Only a quote at the start of a field opens quoting; commas and line ends inside are then
    // data, and "a""b" reads as a"b.
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= n) {
          ADD_FAILURE() << "unterminated quoted field";
          return rows;
        }
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n' && text[i] != '"') field += text[i++];
      if (i < n && text[i] == '"') {
        ADD_FAILURE() << "quote inside an unquoted field at byte " << i;
        return rows;
      }
    }
    // Text after a closing quote also ends up in the failure branch: "ab"c is reported at byte 4.
    if (i < n && text[i] == ',') {
      row.push_back(field);
      field.clear();
      ++i;
    } else if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      i += 2;
    } else {
      ADD_FAILURE() << "row not ended by CR LF at byte " << i;
      return rows;
    }
  }
  return rows;
}

// A CSV table addressed by column name; every row has the header's width.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
};

// Turns the first row into keys for the others.
inline CsvTable parse_csv_table(const std::string& text) {
  CsvRows raw = parse_csv(text);
  CsvTable t;
  if (raw.empty()) {
    ADD_FAILURE() << "no header row";
    return t;
  }
  t.header = raw[0];
  for (std::size_t r = 1; r < raw.size(); ++r) {
    // Does not stop the test, so the loop below is bounded by both widths: a short row lacks its
    // last columns, and surplus cells are dropped.
    EXPECT_EQ(raw[r].size(), t.header.size()) << "row " << r;
    std::map<std::string, std::string> m;
    for (std::size_t c = 0; c < raw[r].size() && c < t.header.size(); ++c) m[t.header[c]] = raw[r][c];
    t.rows.push_back(std::move(m));
  }
  return t;
}

}  // namespace pyrald::testing
