// The standard streams as the program finds them. One implementation for
// POSIX systems (posix_console.cpp), one for Windows (windows_console.cpp).
#pragma once
#include <cstdio>

namespace pyrald::platform {

// Opens the null device on any of descriptors 0, 1 and 2 that the program
// was started without, so that no file it opens takes their place; on
// Windows also sets the three streams to binary, so that a report piped or
// redirected has the same bytes as the file. False with errno on failure.
bool prepare_standard_streams();
// The name prepare_standard_streams opens ("/dev/null", "NUL").
const char* null_device();

}  // namespace pyrald::platform
