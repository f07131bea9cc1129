// The whole numbers a user gives a run (--jobs, --samples, --seed, the
// counts of --shard, and the same arguments from the Python module): read
// and checked by one function, so that every way in has the same limits and
// the same messages.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pyrald {

// The largest count of samples per case: beyond it a study would run for
// days and its samples file would fill a disk.
inline constexpr std::uint64_t kMaxSamples = 1'000'000'000'000ULL;
// The most threads of a run: more than any machine has cores.
inline constexpr std::uint64_t kMaxJobs = 1'000'000ULL;
inline constexpr std::uint64_t kMaxSeed = UINT64_MAX;
// The largest case number --base takes: a case's place in the deck is a long.
inline constexpr std::uint64_t kMaxBaseCase = 2'147'483'647ULL;

// Reads text (decimal digits only, no sign, no blanks) as a whole number
// from min to max. Empty on success, with value set; otherwise the message
// for the user, which names the option, the limits and the text as given
// (with its control characters escaped), e.g.
// "--samples needs a whole number from 1 to 1000000000000, not '1.5'".
std::string read_whole_number(std::string_view option, std::string_view text, std::uint64_t min,
                              std::uint64_t max, std::uint64_t& value);

// The same check for a number that came as a number (from Python): the
// message reads "... not 'VALUE'".
std::string check_whole_number(std::string_view option, long long value, std::uint64_t min, std::uint64_t max);

// The user's text for a message: control characters written as
// \n, \t, \xHH (DEL too; UTF-8 text stays as it is), so that a message is
// always one readable line.
std::string printable(std::string_view text);

}  // namespace pyrald
