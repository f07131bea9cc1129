#include "io/program_version.h"

namespace pyrald {

// The version is set once, in CMake's project(); --version prints the same.
std::string program_version() { return "pyrald " PYRALD_VERSION; }

}  // namespace pyrald
