// The exports of a plain run as the case loop sees them: a piece made of each
// finished case by the thread that ran it, and its writing, in deck order, by
// the thread that writes the cases' report pages. What a piece holds is the
// exports' own business (the driver joins the two).
#pragma once
#include <functional>
#include <memory>

#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

class CaseExportPiece {
 public:
  virtual ~CaseExportPiece() = default;
};

struct CaseExports {
  // Of a case that ran to its end (not of one that stopped the run, nor of
  // an empty case at the deck's end), on any thread: reads the run state
  // only, so that threads may make pieces of their own cases at once.
  std::function<std::unique_ptr<CaseExportPiece>(const CaseIdentity&, const RunState&)> make;
  // One thread at a time, in deck order, right after the case's report
  // pages: puts the piece into the export files (fatal on a write error).
  std::function<void(const CaseExportPiece&)> write;

  explicit operator bool() const { return static_cast<bool>(make); }
  // What one thread does after each case: the piece made and written at once.
  void make_and_write(const CaseIdentity& id, const RunState& st) const {
    if (!make) return;
    const std::unique_ptr<CaseExportPiece> piece = make(id, st);
    if (piece && write) write(*piece);
  }
};

}  // namespace pyrald
