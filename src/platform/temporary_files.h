// Files that live only while the run uses them: the scratch copy of a deck,
// the spill of Monte Carlo samples, texts gathered in memory. One
// implementation for POSIX systems (posix_temporary_files.cpp), one for
// Windows (windows_temporary_files.cpp).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace pyrald::platform {

// Where scratch files go: TMPDIR when set (and not empty), else /tmp; on
// Windows TMPDIR, else TEMP, else TMP, else the system's temporary folder.
std::string scratch_directory();
// A read-write binary file in dir that goes away when closed or when the
// process ends; nullptr with errno on failure.
std::FILE* anonymous_file_in(const std::string& dir);
// Cuts an open file back to size bytes: false with errno on failure.
bool truncate_file(std::FILE* file, unsigned long long size);

// A stream whose bytes are kept in memory. The stream is closed through
// close() (never fclose), after which contents() still holds everything.
class MemoryStream {
 public:
  MemoryStream();  // file() is nullptr when no stream could be made
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* file() const { return file_; }
  // What was written, up to the last flush of file() (or all, once closed).
  std::string contents();
  // fclose's result.
  int close();

 private:
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::string kept_;
};

}  // namespace pyrald::platform
