#include "io/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "io/fatal.h"

namespace pyrald {

std::string temporary_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? std::string(dir) : std::string("/tmp");
}

TemporaryFile create_temporary_file(std::string_view purpose, const std::string& directory) {
  const std::string problem = "cannot create the " + std::string(purpose);
  int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Errors that a named file would meet as well are reported as they are;
  // the others say only that this file system has no files without names.
  if (fd < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES && errno != EROFS) {
    std::string name = directory + "/pyrald-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) fail_errno(directory, 0, problem, errno);
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    const int err = errno;
    ::close(fd);
    fail_errno(directory, 0, problem, err);
  }
  return {f, std::string(purpose) + " in " + directory};
}

}  // namespace pyrald
