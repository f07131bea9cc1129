// The line a study (a sweep, a Monte Carlo run, a merge, a part of one)
// prints on standard output once its files are written.
#pragma once
#include <cstdio>
#include <string>

namespace pyrald {

// Puts line on 'out'; fatal when it cannot be written, for then the run's
// one account of what it wrote is lost.
void put_study_line(std::FILE* out, const std::string& line);

}  // namespace pyrald
