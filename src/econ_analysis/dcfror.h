// The discounted-cash-flow rate of return of the after-tax cash flows, found
// by at most 20 steps on the discount factor (traced when IPRTEC > 1), and the
// investment efficiency of the project.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// N years (the economic life); STRTUP in MM$. ATCF is left as it is. RORPCT
// is the rate in percent net of inflation, or an outcome code: 1000 the flows
// never change sign and end positive, 0 they are all zero or never change
// sign and do not end positive, -1 no convergence.
void DCFROR(Writer& w, int32_t unit, int32_t N, int32_t IPRTEC, int32_t IDISCM, float STRTUP, const Yearly& ATCF,
            float FINFL, float DISCNT, const ProjectStreams& p, float& RORPCT, float& INVEFF);

}  // namespace pyrald
