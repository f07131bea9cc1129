// The in-memory model of a case: a run with no input set is the case's base
// run, the captured cells are what the CSV export writes for the case, a
// value set is the sweep's run of it, runs from several threads and in a
// batch are the runs one at a time, and a deck without the case is refused.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "embed/case_model.h"
#include "export/csv_export.h"
#include "io/output_files.h"
#include "run/exit_status.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::TempDir;

const std::string kPlots = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";

// A table's cells as the CSV file's rows (header first), as the writer would write them.
std::string as_csv(const TableCells& t) {
  std::string out;
  for (std::size_t c = 0; c < t.header.size(); ++c) out += (c ? "," : "") + csv_text(t.header[c]);
  out += "\r\n";
  for (std::size_t r = 0; r < t.rows; ++r) {
    for (std::size_t c = 0; c < t.header.size(); ++c) {
      const TableCells::Cell& cell = t.at(r, c);
      if (c) out += ",";
      switch (cell.kind) {
        case TableCells::Kind::Real: out += csv_real(cell.real); break;
        case TableCells::Kind::Fixed: out += csv_fixed(cell.number, cell.decimals); break;
        case TableCells::Kind::Exact: ADD_FAILURE() << "a part file's cell in an export's table"; break;
        case TableCells::Kind::Integer: out += std::to_string(cell.integer); break;
        case TableCells::Kind::Text: out += csv_text(cell.text); break;
        case TableCells::Kind::Empty: break;
      }
    }
    out += "\r\n";
  }
  return out;
}

// The rows of one case of a CSV file written by a plain run: the header, then
// the rows that open with the case's number.
std::string case_rows(const std::string& csv, long number) {
  std::string out = csv.substr(0, csv.find("\r\n") + 2);
  const std::string head = std::to_string(number) + ",";
  for (std::size_t at = out.size(); at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at) + 2;
    if (csv.compare(at, head.size(), head) == 0) out += csv.substr(at, end - at);
    at = end;
  }
  return out;
}

std::vector<SweptInput> inputs_named(const std::vector<std::string>& names) {
  std::vector<SweptInput> inputs;
  std::string error;
  EXPECT_TRUE(CaseModel::name_inputs(names, inputs, error)) << error;
  return inputs;
}

TEST(CaseModel, EveryCaseGivesThePlainRunsRowsOfItsTables) {
  TempDir dir;
  const EmbeddedOutcome run = run_embedded({kPlots, {}}, {dir / "report.txt", dir / "plot.txt", dir / "csv", ""});
  ASSERT_EQ(run.status, kExitNormal) << run.error;
  for (long number : {1, 2}) {
    CaseModel model;
    ASSERT_EQ(model.load({kPlots, {}}, number).status, kExitNormal);
    const ModelRun again = model.evaluate({}, {}, true);
    ASSERT_EQ(again.outcome.status, kExitNormal) << again.outcome.error;
    const std::pair<const char*, const TableCells*> tables[] = {
        {"summary", &again.summary}, {"pattern", &again.pattern}, {"project", &again.project},
        {"cashflow", &again.cashflow}};
    for (const auto& [name, cells] : tables) {
      const std::string file = read_file(dir / "csv" / (std::string(name) + ".csv"));
      EXPECT_EQ(as_csv(*cells), case_rows(file, number)) << name << " of case " << number;
    }
    EXPECT_EQ(as_csv(model.base().summary), as_csv(again.summary));
  }
}

TEST(CaseModel, RunsFromSeveralThreadsAndInABatchAreTheRunsOneAtATime) {
  CaseModel model;
  ASSERT_EQ(model.load({kPlots, {}}, 2).status, kExitNormal);
  const std::vector<SweptInput> inputs = inputs_named({"PERM", "OILPM(1)"});
  std::vector<float> values;
  for (int i = 0; i < 40; ++i) values.insert(values.end(), {200.0f + 15.0f * i, 18.0f + 0.5f * (i % 7)});
  std::vector<std::string> alone;
  for (std::size_t r = 0; r < 40; ++r)
    alone.push_back(as_csv(model.evaluate(inputs, std::span(values).subspan(2 * r, 2), true).cashflow));
  EXPECT_NE(alone.front(), alone.back());  // the values change the run

  std::vector<std::string> threaded(40);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t r = static_cast<std::size_t>(t); r < 40; r += 4)
        threaded[r] = as_csv(model.evaluate(inputs, std::span(values).subspan(2 * r, 2), true).cashflow);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(threaded, alone);

  const std::vector<ModelRun> batch = model.evaluate_many(inputs, values, true, 3);
  ASSERT_EQ(batch.size(), 40u);
  for (std::size_t r = 0; r < 40; ++r) EXPECT_EQ(as_csv(batch[r].cashflow), alone[r]) << r;
}

TEST(CaseModel, RefusesACaseTheDeckDoesNotHaveAndNamesGivenTwice) {
  CaseModel model;
  const EmbeddedOutcome o = model.load({kPlots, {}}, 3);
  EXPECT_EQ(o.status, kExitFatal);
  // The message wraps where the deck's path ends: read it as one line.
  std::string error_line;
  for (char c : o.error)
    if (c != '\n' && c != ' ') error_line += c;
    else if (!error_line.empty() && error_line.back() != ' ') error_line += ' ';
  EXPECT_NE(error_line.find("has no case 3 to model (it holds 2)"), std::string::npos) << o.error;
  std::vector<SweptInput> inputs;
  std::string error;
  EXPECT_FALSE(CaseModel::name_inputs({"PERM", "perm"}, inputs, error));
  EXPECT_NE(error.find("'PERM' is given twice"), std::string::npos) << error;
  EXPECT_FALSE(CaseModel::name_inputs({"ISTATE"}, inputs, error));
  EXPECT_NE(error.find("is an integer"), std::string::npos) << error;
}

}  // namespace
}  // namespace pyrald
