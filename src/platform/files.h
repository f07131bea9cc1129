// The operating system's side of making output files: what a name is, the
// identity of a file, creating, renaming and removing. One implementation
// for POSIX systems (posix_files.cpp) and one for Windows (windows_files.cpp);
// io/output_files keeps the rules, these calls only carry them out. Errors
// come back as errno values (error_text says them).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace pyrald::platform {

enum class NodeKind { none, regular, directory, char_device, fifo, block_device, other };

// What a name is: the kind of what it reaches (through a symbolic link), and
// whether the name itself is a link (Windows: never). A dangling link has
// kind none. error is errno when the name itself is not there, or what a
// dangling link's target gave.
struct PathStatus {
  NodeKind kind = NodeKind::none;
  bool is_link = false;
  bool dangling = false;
  int error = 0;
  bool exists() const { return kind != NodeKind::none || is_link; }
};
PathStatus path_status(const std::string& path);
// The kind of what an open descriptor writes to or reads from, and of what
// an open stream does.
NodeKind descriptor_kind(int fd);
NodeKind stream_kind(std::FILE* stream);

// The one file a name reaches, whatever the name (a device and an inode on
// POSIX, a volume and a file index on Windows).
struct FileIdentity {
  unsigned long long volume = 0, file = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool file_identity(const std::string& path, FileIdentity& id);

// Whether path names a descriptor the program was given (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N, through any links). Windows has no such names.
bool names_a_descriptor(const std::string& path);
// Whether files can be made in dir; errno tells why not.
bool can_write_in(const std::string& dir);

// A new file opened for writing in binary, refused (EEXIST) when the name
// is taken; -1 with errno on failure.
int create_new_file(const std::string& path);
// A device or FIFO opened for writing at its end, creating nothing; -1 with
// errno (EINTR when a signal came in while it waited for a reader).
int open_for_appending(const std::string& path);
// A file opened for reading in binary without waiting: a FIFO opened so
// does not wait for a writer, a terminal does not become the program's. -1
// with errno (EINTR when a signal came in).
int open_for_reading_at_once(const std::string& path);
// write(2), read(2) and close(2): the bytes written or read (0 at the end of
// a file read, -1 with errno), 0 or -1.
long write_some(int fd, const char* bytes, std::size_t size);
long read_some(int fd, char* bytes, std::size_t size);
int close_descriptor(int fd);

// Renames from to to, replacing a file there. Windows refuses to replace a
// file that another program holds open: err is EBUSY then, and both stay.
bool rename_replacing(const std::string& from, const std::string& to, int& err);
// Renames from to to unless to exists (false with EEXIST then).
bool rename_no_replace(const std::string& from, const std::string& to, int& err);
// 0, or -1 with errno (EEXIST when it is there).
int make_one_directory(const std::string& dir);
void remove_file(const std::string& path);
void remove_empty_directory(const std::string& dir);

// The text for an errno value as the messages give it ("No space left on
// device"; on Windows EBUSY from a rename says that another program has the
// file open).
std::string error_text(int err);
unsigned long long process_id();
// EDQUOT where the system has it (Windows: ENOSPC), for the planted faults.
extern const int kQuotaExceeded;

// A stream over a descriptor whose writes and close go through hooks (the
// faults planted for tests). Windows has no such streams: there the hooks
// are released at once and the stream writes the descriptor as it is.
class StreamHooks {
 public:
  virtual ~StreamHooks() = default;
  // The bytes written, or -1 with errno.
  virtual long write(const char* bytes, std::size_t size) = 0;
  // 0, or -1 with errno; closes the descriptor.
  virtual int close() = 0;
};
// Takes hooks (deleted when the stream is closed); nullptr with errno on failure.
std::FILE* stream_over(int fd, StreamHooks* hooks);

}  // namespace pyrald::platform
