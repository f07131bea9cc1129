#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace pyrald::platform {

const char* null_device() { return "/dev/null"; }

bool prepare_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is fd itself: the ones below it are open.
    int got = ::open(null_device(), fd == 0 ? O_RDONLY : O_WRONLY);
    if (got < 0) return false;
    if (got != fd) {
      if (::dup2(got, fd) < 0) return false;
      ::close(got);
    }
  }
  return true;
}

}  // namespace pyrald::platform
