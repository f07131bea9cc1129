#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace pyrald::platform {
namespace {

// The errno value for a Windows error of the calls below.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return EINVAL;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EACCES;
  }
}

// The device names every folder has (NUL, CON, COM1, ...): written in place.
bool is_device_name(const std::string& path) {
  const DWORD type = [&] {
    HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return static_cast<DWORD>(FILE_TYPE_UNKNOWN);
    const DWORD t = ::GetFileType(h);
    ::CloseHandle(h);
    return t;
  }();
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

}  // namespace

const int kQuotaExceeded = ENOSPC;

PathStatus path_status(const std::string& path) {
  PathStatus st;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (is_device_name(path)) {
      st.kind = NodeKind::char_device;
      return st;
    }
    st.error = errno_of(::GetLastError());
    return st;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    st.kind = NodeKind::directory;
  else
    st.kind = is_device_name(path) ? NodeKind::char_device : NodeKind::regular;
  return st;
}

NodeKind descriptor_kind(int fd) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return NodeKind::none;
  switch (::GetFileType(h)) {
    case FILE_TYPE_DISK: return NodeKind::regular;
    case FILE_TYPE_CHAR: return NodeKind::char_device;
    case FILE_TYPE_PIPE: return NodeKind::fifo;
    default: return NodeKind::other;
  }
}

NodeKind stream_kind(std::FILE* stream) { return descriptor_kind(::_fileno(stream)); }

bool file_identity(const std::string& path, FileIdentity& id) {
  // Windows' stat gives every file the inode 0: the volume's serial number
  // and the file's index tell one file from another.
  HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (!ok) return false;
  id = {info.dwVolumeSerialNumber,
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

bool names_a_descriptor(const std::string&) { return false; }

bool can_write_in(const std::string& dir) {
  const DWORD attributes = ::GetFileAttributesA(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = errno_of(::GetLastError());
    return false;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    return false;
  }
  return true;  // folder permissions show when a file is made in it
}

int create_new_file(const std::string& path) {
  // Shared for deleting, so that a run beside this one can still rename over it.
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errno_of(::GetLastError());
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

int open_for_appending(const std::string& path) { return ::_open(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY); }

long write_some(int fd, const char* bytes, std::size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return ::_write(fd, bytes, chunk);
}

// Windows opens nothing in a way that waits: a named pipe is opened at once
// or refused.
int open_for_reading_at_once(const std::string& path) {
  return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long read_some(int fd, char* bytes, std::size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return ::_read(fd, bytes, chunk);
}

int close_descriptor(int fd) { return ::_close(fd); }

bool rename_replacing(const std::string& from, const std::string& to, int& err) {
  // Refused (a sharing violation) while another program holds the old file
  // open: the old file stays whole and the new one under its temporary name.
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  err = errno_of(::GetLastError());
  if (err == EACCES && (::GetFileAttributesA(to.c_str()) & FILE_ATTRIBUTE_READONLY) == 0) err = EBUSY;
  return false;
}

bool rename_no_replace(const std::string& from, const std::string& to, int& err) {
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  err = errno_of(::GetLastError());
  return false;
}

int make_one_directory(const std::string& dir) {
  if (::CreateDirectoryA(dir.c_str(), nullptr)) return 0;
  errno = errno_of(::GetLastError());
  return -1;
}

void remove_file(const std::string& path) { ::DeleteFileA(path.c_str()); }

void remove_empty_directory(const std::string& dir) { ::RemoveDirectoryA(dir.c_str()); }

std::string error_text(int err) {
  if (err == EBUSY) return "the file is open in another program";
  return std::strerror(err);
}

unsigned long long process_id() { return ::GetCurrentProcessId(); }

std::FILE* stream_over(int fd, StreamHooks* hooks) {
  // No stream with hooks of its own here: the planted faults are for the
  // POSIX build's tests.
  delete hooks;
  std::FILE* f = ::_fdopen(fd, "wb");
  if (!f) {
    const int err = errno;
    ::_close(fd);
    errno = err;
  }
  return f;
}

}  // namespace pyrald::platform
