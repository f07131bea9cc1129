#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/temporary_files.h"

namespace pyrald::platform {

std::string scratch_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? std::string(dir) : std::string("/tmp");
}

std::FILE* anonymous_file_in(const std::string& dir) {
  // A file without a name, which goes away when closed or when the process
  // ends, however it ends; where the file system cannot make one, a private
  // name removed at once.
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES && errno != EROFS) {
    std::string name = dir + "/pyrald-scratch-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

bool truncate_file(std::FILE* file, unsigned long long size) {
  return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

MemoryStream::MemoryStream() : file_(::open_memstream(&buffer_, &size_)) {}

MemoryStream::~MemoryStream() {
  if (file_) std::fclose(file_);
  std::free(buffer_);
}

std::string MemoryStream::contents() { return buffer_ ? std::string(buffer_, size_) : std::string(); }

int MemoryStream::close() {
  if (!file_) return 0;
  std::FILE* f = file_;
  file_ = nullptr;
  return std::fclose(f);  // the buffer stays
}

}  // namespace pyrald::platform
