// The exit statuses of a run, a deck check and a sweep.
#pragma once

namespace pyrald {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitWarning = 1;  // the run ended early; deck records were not run
inline constexpr int kExitFatal = 2;
inline constexpr int kExitInternal = 3;

}  // namespace pyrald
