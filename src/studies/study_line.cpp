/*
 * Prints one line and flushes it, since a failed write may show only at the flush.
 */
#include "studies/study_line.h"

#include <cerrno>

#include "io/fatal.h"

namespace pyrald {

void put_study_line(std::FILE* out, const std::string& line) {
  if (std::fputs(line.c_str(), out) < 0 || std::fflush(out) != 0)
    fail_errno("standard output", 0, "write failed", errno);
}

}  // namespace pyrald
