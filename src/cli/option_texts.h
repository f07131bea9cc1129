// The texts made from the table of options: the --help text, the manual
// page's option list and the bash completion's option words and value
// completions. The committed manual page and completion script hold the
// last two between marker lines; a test keeps them equal to these.
#pragma once
#include <string>
#include <string_view>

namespace pyrald {

// The --help text.
std::string usage_text();

// The lines between the markers of man/pyrald.1 (roff), each ended by a newline.
std::string manual_option_list();

// The lines between the markers of completion/pyrald.bash, each ended by a newline.
std::string completion_option_block();

// The marker lines around the generated block, in roff and in bash.
inline constexpr std::string_view kManualBlockBegin = ".\\\" BEGIN options, made from src/cli/option_table.cpp\n";
inline constexpr std::string_view kManualBlockEnd = ".\\\" END options\n";
inline constexpr std::string_view kCompletionBlockBegin = "  # BEGIN options, made from src/cli/option_table.cpp\n";
inline constexpr std::string_view kCompletionBlockEnd = "  # END options\n";

}  // namespace pyrald
