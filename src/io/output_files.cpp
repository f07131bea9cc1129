/*
 * Creates a run's outputs so that each one can be completed or undone. Every creating call refuses
 * a bad name, claims the path against the run's other outputs and looks at what is there. A new
 * file is then recorded in created_files_, while a replacement waits in pending_ under a temporary
 * name. finish() renames what is pending; abandon() deletes it and, before begin_run(), also
 * removes the recorded files and directories. protect() and replace() must come before the checks
 * and creations that depend on them.
 */
#include "io/output_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

// A NUL inside a typed name would quietly open the file named by its first part;
// an empty name would give a report naming no file at all.
void refuse_bad_name(const std::string& path, std::string_view role) {
  if (path.empty()) fail(role, 0, "the file name is empty");
  if (path.find('\0') != std::string::npos) fail(path, 0, "file name holds a NUL character", {}, role);
}

// A bare name such as "out.csv" has an empty parent, which system calls would not accept as a
// directory, so it becomes ".".
std::string directory_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// "a/b/" as "a/b", so that its parent is "a".
fs::path normal_dir(const std::string& dir) {
  fs::path p = fs::path(dir).lexically_normal();
  // The root "/" has no file name either, but no relative part, and stays as it is.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// Whether files can be made in dir; errno tells why not.
bool can_write_in(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

// write() may take only part of the bytes, so the loop goes on with the rest. On failure err is
// never zero, which write_file relies on.
bool write_all(int fd, std::string_view bytes, int& err) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno; EIO stands in and ends the loop.
      err = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Renames temp to path unless path exists (then false with EEXIST).
bool rename_no_replace(const std::string& temp, const std::string& path, int& err) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  // These two mean that the flag or the call is not supported; any other error, EEXIST among them,
  // is the final answer.
  if (err != EINVAL && err != ENOSYS) return false;
  // A file system without that rename: a link refuses an existing name too.
  if (::link(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    return false;
  }
  ::unlink(temp.c_str());
  return true;
}

}  // namespace

std::string existing_file_problem(const std::string& path) {
  // lstat sees the link itself, so a dangling link counts as existing. If the path has vanished
  // meanwhile, the general answer at the end is given.
  struct stat ls, s;
  if (::lstat(path.c_str(), &ls) == 0) {
    if (S_ISDIR(ls.st_mode)) return "is a directory";
    if (S_ISLNK(ls.st_mode)) {
      if (::stat(path.c_str(), &s) != 0) return "is a dangling link";
      if (S_ISDIR(s.st_mode)) return "is a directory";
    }
  }
  return "file exists and is not overwritten";
}

OutputFiles::~OutputFiles() {
  // finish() and abandon() both empty pending_, so this acts only when neither was called.
  for (const Replacement& r : pending_) ::unlink(r.temp.c_str());
}

void OutputFiles::protect(const std::string& path) {
  struct stat s;
  // Device and inode identify the file whatever it is called, so a link to it or another spelling
  // of its path is recognised. A path that cannot be examined is not recorded.
  if (::stat(path.c_str(), &s) == 0) protected_.emplace_back(s.st_dev, s.st_ino);
}

bool OutputFiles::is_protected(const std::string& path) const {
  struct stat s;
  if (::stat(path.c_str(), &s) != 0) return false;
  for (const auto& [dev, ino] : protected_)
    if (s.st_dev == dev && s.st_ino == ino) return true;
  return false;
}

// Under --force: an existing regular file or link can be replaced (a link
// itself, never what it points to); the deck, a directory or a device not.
void OutputFiles::check_replaceable(const std::string& path, std::string_view role) const {
  struct stat ls;
  // Nothing there means nothing to replace; creating the file is left to report any other trouble.
  if (::lstat(path.c_str(), &ls) != 0) return;
  if (S_ISDIR(ls.st_mode)) fail(path, 0, "is a directory", {}, role);
  if (is_protected(path)) fail(path, 0, "is the input deck, which is never replaced", {}, role);
  if (!S_ISREG(ls.st_mode) && !S_ISLNK(ls.st_mode))
    fail(path, 0, "is not a regular file and is not replaced", {}, role);
  // The directory's permission decides, not the old file's, because a rename changes only the
  // directory.
  if (!can_write_in(directory_of(path))) fail_errno(path, 0, "cannot replace", errno, role);
}

void OutputFiles::check_file(const std::string& path, std::string_view role) const {
  refuse_bad_name(path, role);
  struct stat ls;
  if (::lstat(path.c_str(), &ls) == 0) {
    if (!replace_) fail(path, 0, existing_file_problem(path), {}, role);
    check_replaceable(path, role);
    return;
  }
  // Only a missing name may go on; a parent that is not a directory, for instance, ends here.
  if (errno != ENOENT) fail_errno(path, 0, "cannot create", errno, role);
  // The directory must already exist: a missing one fails access() too.
  if (!can_write_in(directory_of(path))) fail_errno(path, 0, "cannot create", errno, role);
}

void OutputFiles::check_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                                  bool (*is_ours)(std::string_view name)) const {
  refuse_bad_name(dir, dir_role);
  struct stat s;
  // stat follows links, so a link to a directory is accepted as one.
  if (::stat(dir.c_str(), &s) == 0) {
    if (!S_ISDIR(s.st_mode)) fail(dir, 0, "is not a directory", {}, dir_role);
    if (!can_write_in(dir)) fail_errno(dir, 0, "cannot write in the directory", errno, dir_role);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, dir_role);
    for (const fs::directory_entry& e : it) {
      // Other files in the directory neither block the run nor get replaced.
      if (!is_ours(e.path().filename().string())) continue;
      const std::string path = e.path().string();
      if (!replace_) fail(path, 0, existing_file_problem(path), {}, file_role);
      check_replaceable(path, file_role);
    }
    return;
  }
  if (errno != ENOENT) fail_errno(dir, 0, "cannot create the directory", errno, dir_role);
  struct stat ls;
  // stat found nothing but the name itself exists, so it is a link to a missing target.
  if (::lstat(dir.c_str(), &ls) == 0) fail(dir, 0, "is a dangling link", {}, dir_role);
  // Missing: it is made when the run starts, in the nearest directory that is there.
  for (fs::path up = normal_dir(dir).parent_path();; up = up.parent_path()) {
    const std::string at = up.empty() ? std::string(".") : up.string();
    if (::stat(at.c_str(), &s) == 0) {
      if (!S_ISDIR(s.st_mode)) fail_errno(dir, 0, "cannot create the directory", ENOTDIR, dir_role);
      if (!can_write_in(at)) fail_errno(dir, 0, "cannot create the directory", errno, dir_role);
      return;
    }
    if (errno != ENOENT || up.empty() || up == up.parent_path())
      fail_errno(dir, 0, "cannot create the directory", errno, dir_role);
  }
}

void OutputFiles::make_directory(const std::string& dir, std::string_view role) {
  refuse_bad_name(dir, role);
  std::vector<fs::path> missing;
  // Gathers the missing levels deepest first; the loop below makes them in reverse, since mkdir
  // needs the parent to be there.
  for (fs::path p = normal_dir(dir); !p.empty(); p = p.parent_path()) {
    struct stat s;
    if (::stat(p.c_str(), &s) == 0) break;
    missing.push_back(p);
    if (!p.has_parent_path() || p.parent_path() == p) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0) {
      // Only directories made by this call are recorded, so abandon() does not touch those that
      // were there before.
      created_dirs_.push_back(it->string());
    } else if (errno != EEXIST) {
      fail_errno(dir, 0, "cannot create the directory", errno, role);
    }
  }
  struct stat s;
  if (::stat(dir.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) fail(dir, 0, "is not a directory", {}, role);
}

// The temporary file lies in the target's own directory because rename cannot cross file systems.
// On failure the result is empty, fd is negative and errno holds the reason.
std::string OutputFiles::temporary_beside(const std::string& path, int& fd) const {
  const fs::path p(path);
  const std::string dir = directory_of(path);
  unsigned long long seed = static_cast<unsigned long long>(
                                std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            (static_cast<unsigned long long>(::getpid()) << 32);
  constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string suffix;
    // Each character comes from a different shift of the seed, 16 to 41 bits; 36 is the number of
    // characters in kChars.
    for (int i = 0; i < 6; ++i) suffix += kChars[(seed >> (16 + 5 * i)) % 36];
    const std::string temp = (fs::path(dir) / ("." + p.filename().string() + ".pyrald-" + suffix)).string();
    // O_EXCL refuses a name already in use, so no other file is opened; the loop then tries
    // another suffix.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return temp;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// Two outputs of one run under one name would overwrite each other.
void OutputFiles::claim(const std::string& path, std::string_view role) {
  std::error_code ec;
  // From the absolute name: a relative name of which nothing exists yet would stay relative.
  std::string at = fs::weakly_canonical(fs::absolute(path), ec).lexically_normal().string();
  // When links cannot be resolved, the names are compared by spelling alone.
  if (ec) at = fs::absolute(path, ec).lexically_normal().string();
  for (const std::string& t : targets_)
    if (t == at) fail(path, 0, "is already an output of this run", {}, role);
  // A claim is never withdrawn, so a second attempt at the same path is refused even if the first
  // one failed.
  targets_.push_back(std::move(at));
}

int OutputFiles::create_fd(const std::string& path, std::string_view role) {
  refuse_bad_name(path, role);
  claim(path, role);
  struct stat ls;
  if (replace_ && ::lstat(path.c_str(), &ls) == 0) {
    check_replaceable(path, role);
    int fd = -1;
    std::string temp = temporary_beside(path, fd);
    if (fd < 0) fail_errno(path, 0, "cannot create", errno, role);
    pending_.push_back({std::move(temp), path, std::string(role)});
    return fd;
  }
  // O_EXCL makes the test for an existing file and the creation one step, and it refuses a
  // dangling link as well.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) fail(path, 0, existing_file_problem(path), {}, role);
    fail_errno(path, 0, "cannot create", errno, role);
  }
  created_files_.push_back(path);
  return fd;
}

std::FILE* OutputFiles::create_stream(const std::string& path, std::string_view role) {
  const int fd = create_fd(path, role);
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    // Saved first, because close() may change errno.
    const int err = errno;
    ::close(fd);
    fail_errno(path, 0, "cannot create", err, role);
  }
  return f;
}

void OutputFiles::write_file(const std::string& path, std::string_view bytes, std::string_view role) {
  refuse_bad_name(path, role);
  claim(path, role);
  struct stat ls;
  const bool exists = ::lstat(path.c_str(), &ls) == 0;
  if (exists && !replace_) fail(path, 0, existing_file_problem(path), {}, role);
  if (exists) check_replaceable(path, role);
  int fd = -1;
  const std::string temp = temporary_beside(path, fd);
  if (fd < 0) fail_errno(path, 0, "cannot create", errno, role);
  int err = 0;
  const bool written = write_all(fd, bytes, err);
  // Some write errors show up only at close. An earlier error from write_all is kept, being the
  // first cause.
  if (::close(fd) != 0 && written) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());  // no truncated file is left, under any name
    fail_errno(path, 0, "write failed", err, role);
  }
  if (exists) {
    pending_.push_back({temp, path, std::string(role)});
    return;
  }
  // A file may have appeared under this name since the lstat above; this rename refuses it where a
  // plain one would overwrite it.
  if (!rename_no_replace(temp, path, err)) {
    ::unlink(temp.c_str());
    if (err == EEXIST) fail(path, 0, existing_file_problem(path), {}, role);
    fail_errno(path, 0, "cannot create", err, role);
  }
  created_files_.push_back(path);
}

void OutputFiles::finish() {
  // Emptied before any rename, so that neither the destructor nor abandon() can delete the
  // temporary file that the error below tells the user was kept.
  std::vector<Replacement> pending = std::move(pending_);
  pending_.clear();
  const Replacement* failed = nullptr;
  int err = 0;
  for (const Replacement& r : pending) {
    // The rename stands before the test of failed, so the remaining files are still replaced after
    // a failure; only the first failure is reported.
    if (::rename(r.temp.c_str(), r.target.c_str()) == 0 || failed) continue;
    failed = &r;
    err = errno;
  }
  if (failed)
    fail_errno(failed->target, 0, "cannot replace the old file (the new one is kept as " + failed->temp + ")",
               err, failed->role);
}

void OutputFiles::abandon() {
  for (const Replacement& r : pending_) ::unlink(r.temp.c_str());
  pending_.clear();
  if (run_begun_) return;
  // Files go before directories, because rmdir removes only empty ones. Reverse order takes "a/b"
  // before "a", and a directory that holds anything else stays.
  for (auto it = created_files_.rbegin(); it != created_files_.rend(); ++it) ::unlink(it->c_str());
  for (auto it = created_dirs_.rbegin(); it != created_dirs_.rend(); ++it) ::rmdir(it->c_str());
  created_files_.clear();
  created_dirs_.clear();
}

}  // namespace pyrald
