// The CSV export of a run: four tidy tables in one directory, written case by
// case as the run goes, so that memory stays flat however long the deck is
// and a run stopped by an error leaves every finished case in them.
#pragma once
#include <memory>
#include <string>

#include "econ_analysis/standard_measures.h"
#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// The rows one case adds to the four tables, made ahead of their writing.
struct CsvCaseRows {
  CsvRows pattern, project, cashflow, summary;
};

class CsvExport {
 public:
  // Fatal when one of the export's files is already in dir (and is not to be
  // replaced), or dir cannot take them; creates nothing. Called before the
  // run starts, so that a refused export leaves no report behind.
  static void refuse_existing(const OutputFiles& files, const std::string& dir);

  // Creates dir when missing and the four files with their header rows.
  // The standard measures follow the settings; the figures, and the names of
  // the columns that carry a unit, the unit system.
  CsvExport(OutputFiles& files, const std::string& dir, const MeasureSettings& measures = {},
            UnitSystem units = UnitSystem::oilfield);

  // The rows of one finished case, handed to the system before returning.
  void write_case(const CaseIdentity& id, const RunState& st);
  // The same in two steps: the rows made (on any thread, several at once)
  // and then written, in deck order, as write_case writes them.
  void make_rows(const CaseIdentity& id, const RunState& st, CsvCaseRows& into) const;
  void write_rows(const CsvCaseRows& rows);
  // Fatal on a write error. After a fatal error, quietly drops a second one.
  void close(bool quietly = false);

 private:
  MeasureSettings measures_;
  UnitSystem units_;
  std::unique_ptr<CsvFile> pattern_, project_, cashflow_, summary_;
};

}  // namespace pyrald
