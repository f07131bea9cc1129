/*
 * Carries out file operations through direct system calls, leaving a failure's reason in errno or
 * copying it into the caller's err. The status calls ask about a name or a descriptor and reduce
 * the mode they get to a NodeKind. Streams with hooks take another path: stdio calls the two
 * hooked functions, which pass each write and the final close to a StreamHooks object owned by the
 * stream.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "platform/files.h"

namespace pyrald::platform {
namespace {

NodeKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return NodeKind::regular;
  if (S_ISDIR(mode)) return NodeKind::directory;
  if (S_ISCHR(mode)) return NodeKind::char_device;
  if (S_ISFIFO(mode)) return NodeKind::fifo;
  if (S_ISBLK(mode)) return NodeKind::block_device;
  return NodeKind::other;
}

}  // namespace

const int kQuotaExceeded = EDQUOT;

PathStatus path_status(const std::string& path) {
  PathStatus st;
  struct stat ls, s;
  // lstat looks at the name itself, so a dangling link gets past this test and still counts as
  // existing; only then does stat follow it.
  if (::lstat(path.c_str(), &ls) != 0) {
    st.error = errno;
    return st;
  }
  st.is_link = S_ISLNK(ls.st_mode);
  if (!st.is_link) {
    st.kind = kind_of(ls.st_mode);
  } else if (::stat(path.c_str(), &s) == 0) {
    st.kind = kind_of(s.st_mode);
  } else {
    st.dangling = true;
    st.error = errno;
  }
  return st;
}

NodeKind descriptor_kind(int fd) {
  struct stat s;
  return ::fstat(fd, &s) == 0 ? kind_of(s.st_mode) : NodeKind::none;
}

NodeKind stream_kind(std::FILE* stream) { return descriptor_kind(::fileno(stream)); }

bool file_identity(const std::string& path, FileIdentity& id) {
  struct stat s;
  if (::stat(path.c_str(), &s) != 0) return false;
  id = {static_cast<unsigned long long>(s.st_dev), static_cast<unsigned long long>(s.st_ino)};
  return true;
}

bool names_a_descriptor(const std::string& name) {
  std::string path = name;
  // Links are followed one step at a time, since resolving them all at once would go past the
  // descriptor's name to the file behind it. A /dev/stdout that links to /proc/self/fd/1 matches
  // on the second turn. The bound of 40 ends a loop of links.
  for (int links = 0; links < 40; ++links) {
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"})
      if (path.starts_with(prefix)) return true;
    if (path.starts_with("/proc/")) {
      const std::size_t digits = path.find_first_not_of("0123456789", 6);
      if (digits > 6 && path.compare(digits, 4, "/fd/") == 0) return true;
    }
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return false;
    const std::string to(target, static_cast<std::size_t>(n));
    // A relative target counts from the link's own directory: /tmp/a linking to b gives /tmp/b.
    path = to.starts_with('/') ? to : (std::filesystem::path(path).parent_path() / to).string();
  }
  return false;
}

bool can_write_in(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

int create_new_file(const std::string& path) {
  // O_EXCL makes the test for the name and the creation one step, so no other process can take the
  // name in between.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int open_for_appending(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
}

int open_for_reading_at_once(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

long write_some(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }

long read_some(int fd, char* bytes, std::size_t size) { return ::read(fd, bytes, size); }

int close_descriptor(int fd) { return ::close(fd); }

bool rename_replacing(const std::string& from, const std::string& to, int& err) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
}

bool rename_no_replace(const std::string& from, const std::string& to, int& err) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  // Only these two errors mean the call or its flag is unsupported; others, such as EEXIST, are
  // final.
  if (err != EINVAL && err != ENOSYS) return false;
  // A file system without that rename: a link refuses an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) {
    err = errno;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

int make_one_directory(const std::string& dir) { return ::mkdir(dir.c_str(), 0777); }

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

void remove_empty_directory(const std::string& dir) { ::rmdir(dir.c_str()); }

std::string error_text(int err) { return std::strerror(err); }

unsigned long long process_id() { return static_cast<unsigned long long>(::getpid()); }

namespace {

ssize_t hooked_write(void* cookie, const char* buf, size_t size) {
  const long n = static_cast<StreamHooks*>(cookie)->write(buf, size);
  return n < 0 ? 0 : n;  // a stream's write reports its error as no byte written, errno saying why
}

int hooked_close(void* cookie) {
  auto* hooks = static_cast<StreamHooks*>(cookie);
  const int r = hooks->close();
  // Deleting the hooks may change errno, so the reason close gave is kept across it.
  const int err = errno;
  delete hooks;
  errno = err;
  return r;
}

}  // namespace

std::FILE* stream_over(int fd, StreamHooks* hooks) {
  const cookie_io_functions_t io = {nullptr, hooked_write, nullptr, hooked_close};
  std::FILE* f = ::fopencookie(hooks, "w", io);
  // Without a stream hooked_close never runs, so the descriptor and the hooks are released here.
  // On success fd itself is not used: bytes reach it only through the hooks.
  if (!f) {
    const int err = errno;
    ::close(fd);
    delete hooks;
    errno = err;
  }
  return f;
}

}  // namespace pyrald::platform
