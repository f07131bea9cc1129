// The program's name and version as every output that names its maker has
// it (part files, run.json, the HTML footer): "pyrald 1.4.0".
#pragma once
#include <string>

namespace pyrald {

std::string program_version();

}  // namespace pyrald
