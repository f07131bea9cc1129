/*
 * Pairs an unnamed stream from the platform layer with the text that names it in errors.
 */
#include "io/temporary_file.h"

#include <cerrno>

#include "io/fatal.h"
#include "platform/temporary_files.h"

namespace pyrald {

std::string temporary_directory() { return platform::scratch_directory(); }

TemporaryFile create_temporary_file(std::string_view purpose, const std::string& directory) {
  std::FILE* f = platform::anonymous_file_in(directory);
  if (!f) fail_errno(directory, 0, "cannot create the " + std::string(purpose), errno);
  // Purpose "scratch file" and directory "/tmp" give "scratch file in /tmp".
  return {f, std::string(purpose) + " in " + directory};
}

}  // namespace pyrald
