#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/console.h"

namespace pyrald::platform {

const char* null_device() { return "NUL"; }

bool prepare_standard_streams() {
  // A missing standard handle is no descriptor the program could reuse here.
  // Text mode would turn every "\n" of the report into "\r\n".
  for (int fd = 0; fd <= 2; ++fd) ::_setmode(fd, _O_BINARY);
  return true;
}

}  // namespace pyrald::platform
