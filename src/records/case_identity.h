// What the exports need to know of a case beyond the shared records: its place
// in the deck, its own title (the title buffer holds the economic title once
// the economic steps have read it) and how far it got.
#pragma once

namespace pyrald {

struct CaseIdentity {
  long number = 0;         // 1 for the deck's first case
  char title[80] = {};     // the case title record, blank-padded
  bool economics = false;  // the economic steps ran: the economic records hold this case's results
};

}  // namespace pyrald
