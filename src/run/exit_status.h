// The exit statuses of a run, a deck check and a sweep.
#pragma once

namespace pyrald {

inline constexpr int kExitNormal = 0;
// The run finished, but part of the deck's work is missing or not to be trusted.
inline constexpr int kExitWarning = 1;
inline constexpr int kExitFatal = 2;
inline constexpr int kExitInternal = 3;

}  // namespace pyrald
