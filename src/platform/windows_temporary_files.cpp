/*
 * Picks a scratch folder, makes files there that vanish with their last handle, and builds
 * MemoryStream on such a file. contents() reads the file back while it is open; close() must save
 * that text first, because closing deletes the file.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/temporary_files.h"

namespace pyrald::platform {

std::string scratch_directory() {
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
    const char* dir = std::getenv(name);
    if (dir && *dir) return dir;
  }
  char path[MAX_PATH + 1];
  const DWORD n = ::GetTempPathA(sizeof path, path);
  if (n == 0 || n > MAX_PATH) return ".";
  std::string dir(path, n);
  // Drops a trailing separator but keeps that of a drive root: "C:" without it would mean the
  // drive's current folder.
  if (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir;
}

std::FILE* anonymous_file_in(const std::string& dir) {
  // A file that the system deletes once the last handle to it is closed,
  // however the process ends; shared with no other program.
  char name[MAX_PATH + 1];
  // The 0 makes this call create the file as well as name it, hence CREATE_ALWAYS below and the
  // delete if that open fails.
  if (!::GetTempFileNameA(dir.c_str(), "pyr", 0, name)) {
    errno = ENOENT;
    return nullptr;
  }
  HANDLE h = ::CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ::DeleteFileA(name);
    errno = EACCES;
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = ::_fdopen(fd, "w+b");
  if (!f) ::_close(fd);
  return f;
}

bool truncate_file(std::FILE* file, unsigned long long size) {
  return ::_chsize_s(::_fileno(file), static_cast<long long>(size)) == 0;
}

// The bytes go to an anonymous file and are read back when asked for.
MemoryStream::MemoryStream() : file_(anonymous_file_in(scratch_directory())) {}

MemoryStream::~MemoryStream() {
  if (file_) std::fclose(file_);
}

std::string MemoryStream::contents() {
  if (!file_) return kept_;
  std::string text;
  // The current position is taken as the text's length. It is restored after reading, so that
  // later writes go on from there.
  const long long end = ::_ftelli64(file_);
  if (end > 0 && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0) {
    text.resize(static_cast<std::size_t>(end));
    text.resize(std::fread(text.data(), 1, text.size(), file_));
  }
  ::_fseeki64(file_, end, SEEK_SET);
  return text;
}

int MemoryStream::close() {
  if (!file_) return 0;
  kept_ = contents();
  std::FILE* f = file_;
  file_ = nullptr;
  return std::fclose(f);
}

}  // namespace pyrald::platform
