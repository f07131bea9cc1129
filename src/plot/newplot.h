// The plot file writer: one page of up to four framed character plots per
// call, written as the title line, the 77 page lines and a form-feed record.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "plot/label_text.h"

namespace pyrald {

// PDATA is the Fortran-ordered array PDATA(NROWS, NCOLS): element (row k,
// column i), both from 1, at PDATA[(k-1) + (i-1)*NROWS]; rows 1 to NCURVE hold
// the curves, row NROWS the x values. XTITLE, YTITLE and MASK have NFRAME
// entries, SYMBOL has NCURVE characters, PTITLE 80.
void NEWPLOT(Writer& w, int32_t NCOLS, int32_t IUNIT, int32_t NPOINT, int32_t NFRAME,
             int32_t NCURVE, int32_t NROWS, const char (*XTITLE)[kTitleWidth],
             const char (*YTITLE)[kTitleWidth], const int32_t* MASK, const char* PTITLE,
             const char* SYMBOL, const float* PDATA);

}  // namespace pyrald
