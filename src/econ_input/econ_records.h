// Reads the economic records of a case from its scratch copy.
#pragma once

#include "io/units.h"
#include "records/case_records.h"
#include "records/input_override.h"

namespace pyrald {

// The records in deck order, each one free-format read of its declared
// fields: the control record, the loan record (when borrowing), the unit
// costs, rates, pre-project oil (by year when ISECDF = 1), escalation,
// pattern starts, the price and cost records (when IPRCIN > 0) and the
// capital schedules; which of them the case holds, and how many capital
// schedule records, the declarations say (RecordDecl::held). Counts and indices beyond the 50-year tables and state
// codes above 53 are fatal input errors naming the record and the value. The
// override, when given, sets its values right after each record's read.
void read_econ_records(InputUnit& in, CaseRecords& rec, const InputOverride* ov = nullptr);

}  // namespace pyrald
