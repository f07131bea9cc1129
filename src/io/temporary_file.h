// The private temporary files of a run (the case scratch file, the Monte
// Carlo figures, the HTML page's case sections, a deck check's listing):
// all made by one function, in one directory, with one kind of message.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace pyrald {

// The scratch folder: TMPDIR when set and not empty, else /tmp (on Windows
// TMPDIR, TEMP, TMP, then the system's temporary folder).
std::string temporary_directory();

struct TemporaryFile {
  std::FILE* file = nullptr;  // open for update, binary; the caller closes it
  std::string name;           // "PURPOSE in DIRECTORY", what later errors name
};

// A file without a name in 'directory', opened for reading and writing: it
// goes away when closed or when the process ends, however it ends. Where
// the file system cannot make a file without a name, a private name is
// removed at once. Fatal when it cannot be made:
//   "pyrald: DIRECTORY: cannot create the PURPOSE: REASON"
TemporaryFile create_temporary_file(std::string_view purpose, const std::string& directory = temporary_directory());

}  // namespace pyrald
