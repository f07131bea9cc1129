#include "io/output_files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <algorithm>

#include "io/fatal.h"
#include "io/sha256.h"
#include "io/stop_signal.h"
#include "io/utc_time.h"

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

// The absolute name a path reaches (or would, once created): from the
// absolute name, since a relative name of which nothing exists yet would
// stay relative.
fs::path absolute_name(const std::string& path) {
  std::error_code ec;
  fs::path at = fs::weakly_canonical(fs::absolute(path), ec).lexically_normal();
  if (ec) at = fs::absolute(path, ec).lexically_normal();
  if (!at.has_filename() && at.has_relative_path()) at = at.parent_path();
  return at;
}

using platform::can_write_in;
using platform::names_a_descriptor;
using platform::NodeKind;

// What a name is, as far as writing to it goes: a link counts as what it
// reaches, but for a regular file, where the link itself is what --force
// replaces. A stream is written in place: a character device, a FIFO, or
// whatever a descriptor the program was given leads to.
enum class Node { none, file, directory, dangling, stream, other };

Node node_at(const std::string& path) {
  const platform::PathStatus st = platform::path_status(path);
  if (!st.exists()) return Node::none;
  if (st.dangling) return Node::dangling;
  if (st.kind == NodeKind::regular) return st.is_link && names_a_descriptor(path) ? Node::stream : Node::file;
  if (st.kind == NodeKind::directory) return Node::directory;
  if (st.kind == NodeKind::char_device || st.kind == NodeKind::fifo) return Node::stream;
  return Node::other;
}

int close_file(int fd, OutputFaults* faults) {
  if (const int err = faults ? faults->next(OutputFaults::kSync) : 0) {
    platform::close_descriptor(fd);
    errno = err;
    return -1;
  }
  return platform::close_descriptor(fd);
}

bool write_all(int fd, std::string_view bytes, OutputFaults* faults, int& err) {
  while (!bytes.empty()) {
    if ((err = faults ? faults->next(OutputFaults::kWrite) : 0) != 0) return false;
    const long n = platform::write_some(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The writes and the close of an output's stream, through the run's planted
// faults.
class FaultedWrites : public platform::StreamHooks {
 public:
  FaultedWrites(int fd, std::shared_ptr<OutputFaults> faults) : fd_(fd), faults_(std::move(faults)) {}
  long write(const char* bytes, std::size_t size) override {
    int err = 0;
    if (write_all(fd_, std::string_view(bytes, size), faults_.get(), err)) return static_cast<long>(size);
    errno = err;
    return -1;
  }
  int close() override { return close_file(fd_, faults_.get()); }

 private:
  int fd_;
  std::shared_ptr<OutputFaults> faults_;
};

// Puts the new file temp in place of an old one at target (--force).
// Renaming over an existing file makes some file systems write the new file
// out inside the rename (their guard for a replacement not yet on disk), so
// the old file is moved aside first, the new one renamed to the free name,
// and the old one removed. A planted fault fails that rename. Should the new
// file not get its name, the old one goes back: a failed run never loses it
// (kept_old names where it stays should even that fail). Anything but a
// regular file or a link to one is renamed over as it is.
bool put_in_place_of_old(const std::string& temp, const std::string& target, int planted, int& err,
                         std::string& kept_old) {
  const std::string aside = temp + "-old";
  int e = 0;
  const bool moved = node_at(target) == Node::file && platform::rename_no_replace(target, aside, e);
  err = planted;
  // Replacing still: a run beside this one may have put its file there meanwhile.
  if (err == 0 && platform::rename_replacing(temp, target, err)) {
    if (moved) platform::remove_file(aside);
    return true;
  }
  if (moved && !platform::rename_no_replace(aside, target, e)) {
    if (e == EEXIST)
      platform::remove_file(aside);  // a whole file of a run beside this one has the name
    else
      kept_old = aside;
  }
  return false;
}

}  // namespace

std::string existing_file_problem(const std::string& path) {
  const platform::PathStatus st = platform::path_status(path);
  if (st.kind == NodeKind::directory) return "is a directory";
  if (st.dangling) return "is a dangling link";
  return "file exists and is not overwritten";
}

OutputFiles::~OutputFiles() {
  for (const Staged& s : exports_) platform::remove_file(s.temp);
  for (const Staged& s : watched_) platform::remove_file(s.temp);
}

// A plan of faults that cannot be read must not pass for a run without any.
void OutputFiles::refuse_bad_faults() const {
  if (!faults_.error.empty()) fail(OutputFaults::kVariable, 0, faults_.error);
}

void OutputFiles::protect(const std::string& path) {
  platform::FileIdentity id;
  if (platform::file_identity(path, id)) protected_.push_back(id);
}

bool OutputFiles::is_protected(const std::string& path) const {
  platform::FileIdentity id;
  if (!platform::file_identity(path, id)) return false;
  for (const platform::FileIdentity& p : protected_)
    if (p == id) return true;
  return false;
}

// Under --force: an existing regular file or link can be replaced (a link
// itself, never what it points to); the deck, a directory or a device not.
void OutputFiles::check_replaceable(const std::string& path, std::string_view role) const {
  const platform::PathStatus st = platform::path_status(path);
  if (!st.exists()) return;
  if (!st.is_link && st.kind == NodeKind::directory) fail(path, 0, "is a directory", {}, role);
  if (is_protected(path)) fail(path, 0, "is the input deck, which is never replaced", {}, role);
  if (!st.is_link && st.kind != NodeKind::regular)
    fail(path, 0, "is not a regular file and is not replaced", {}, role);
  if (!can_write_in(directory_of(path))) fail_errno(path, 0, "cannot replace", errno, role);
}

// A name that is there: a character device or a FIFO is written in place;
// anything else only replaced, and only under --force.
void OutputFiles::check_existing(const std::string& path, std::string_view role) const {
  if (node_at(path) == Node::stream) {
    if (is_protected(path)) fail(path, 0, "is the input deck, which is never replaced", {}, role);
    return;
  }
  if (!replace_) fail(path, 0, existing_file_problem(path), {}, role);
  check_replaceable(path, role);
}

// Two outputs of one run under one name would overwrite each other: refused
// before anything is written, naming both.
void OutputFiles::refuse_collision(const std::string& path, std::string_view role, bool with_files) const {
  const fs::path at = absolute_name(path);
  for (const Noted& n : noted_) {
    if (!n.is_ours) {
      if (with_files && n.at == at.string()) fail(path, 0, "is also the " + n.role, {}, role);
    } else if (at.parent_path().string() == n.at && n.is_ours(at.filename().string())) {
      fail(path, 0, "is also the " + n.file_role + " of that name", {}, role);
    }
  }
}

void OutputFiles::check_file(const std::string& path, std::string_view role) const {
  refuse_bad_faults();
  refuse_bad_name(path, role);
  refuse_collision(path, role, true);
  if (const platform::PathStatus st = platform::path_status(path); st.exists()) {
    check_existing(path, role);
  } else {
    if (st.error != ENOENT) fail_errno(path, 0, "cannot create", st.error, role);
    if (!can_write_in(directory_of(path))) fail_errno(path, 0, "cannot create", errno, role);
  }
  noted_.push_back({absolute_name(path).string(), path, std::string(role), {}, nullptr});
}

void OutputFiles::check_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                                  bool (*is_ours)(std::string_view name)) const {
  refuse_bad_faults();
  refuse_bad_name(dir, dir_role);
  const std::string dir_at = absolute_name(dir).string();
  for (const Noted& n : noted_) {
    const fs::path file(n.at);
    if (!n.is_ours && file.parent_path().string() == dir_at && is_ours(file.filename().string()))
      fail(n.path, 0, "is also the " + std::string(file_role) + " of that name", {}, n.role);
  }
  noted_.push_back({dir_at, dir, std::string(dir_role), std::string(file_role), is_ours});
  const platform::PathStatus st = platform::path_status(dir);
  if (st.kind != NodeKind::none) {
    if (st.kind != NodeKind::directory) fail(dir, 0, "is not a directory", {}, dir_role);
    if (!can_write_in(dir)) fail_errno(dir, 0, "cannot write in the directory", errno, dir_role);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, dir_role);
    for (const fs::directory_entry& e : it)
      if (is_ours(e.path().filename().string())) check_existing(e.path().string(), file_role);
    return;
  }
  if (st.error != ENOENT) fail_errno(dir, 0, "cannot create the directory", st.error, dir_role);
  if (st.dangling) fail(dir, 0, "is a dangling link", {}, dir_role);
  // Missing: it is made when the run starts, in the nearest directory that is there.
  for (fs::path up = normal_dir(dir).parent_path();; up = up.parent_path()) {
    const std::string at = up.empty() ? std::string(".") : up.string();
    const platform::PathStatus above = platform::path_status(at);
    if (above.kind != NodeKind::none) {
      if (above.kind != NodeKind::directory) fail_errno(dir, 0, "cannot create the directory", ENOTDIR, dir_role);
      if (!can_write_in(at)) fail_errno(dir, 0, "cannot create the directory", errno, dir_role);
      return;
    }
    if (above.error != ENOENT || up.empty() || up == up.parent_path())
      fail_errno(dir, 0, "cannot create the directory", above.error, dir_role);
  }
}

void OutputFiles::make_directory(const std::string& dir, std::string_view role) {
  const std::lock_guard lock(making_);
  refuse_bad_name(dir, role);
  std::vector<fs::path> missing;
  for (fs::path p = normal_dir(dir); !p.empty(); p = p.parent_path()) {
    if (platform::path_status(p.string()).kind != NodeKind::none) break;
    missing.push_back(p);
    if (!p.has_parent_path() || p.parent_path() == p) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (platform::make_one_directory(it->string()) == 0) {
      created_dirs_.push_back(it->string());
    } else if (errno != EEXIST) {  // EEXIST: a run beside this one made it
      fail_errno(dir, 0, "cannot create the directory", errno, role);
    }
  }
  if (platform::path_status(dir).kind != NodeKind::directory) fail(dir, 0, "is not a directory", {}, role);
}

std::string OutputFiles::temporary_beside(const std::string& path, int& fd) const {
  const std::string dir = directory_of(path);
  const std::string name = fs::path(path).filename().string();
  unsigned long long seed = static_cast<unsigned long long>(
                                std::chrono::steady_clock::now().time_since_epoch().count()) ^
                            (platform::process_id() << 32);
  constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // Built by appends: GCC 12 at -O3 takes a chain of + on strings for an
    // overlapping copy (a false -Wrestrict).
    std::string temp_name;
    temp_name.reserve(name.size() + 16);
    temp_name.push_back('.');
    temp_name.append(name);
    temp_name.append(".pyrald-");
    for (int i = 0; i < 6; ++i) temp_name.push_back(kChars[(seed >> (16 + 5 * i)) % 36]);
    const std::string temp = (fs::path(dir) / temp_name).string();
    fd = platform::create_new_file(temp);
    if (fd >= 0) return temp;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

void OutputFiles::claim(const std::string& path, std::string_view role, bool watched) {
  refuse_bad_faults();
  refuse_bad_name(path, role);
  // A plot file named at the prompt has not been checked with the others.
  if (watched) refuse_collision(path, role, false);
  if (!targets_.insert(absolute_name(path).string()).second)
    fail(path, 0, "is already an output of this run", {}, role);
}

// A stream (a character device, a FIFO, a descriptor given), opened as tee
// opens it, but without creating or truncating anything (what a descriptor
// given leads to is written at its end); -1 when the name is something else
// (by now).
int OutputFiles::open_in_place(const std::string& path, std::string_view role) const {
  if (node_at(path) != Node::stream) return -1;
  if (is_protected(path)) fail(path, 0, "is the input deck, which is never replaced", {}, role);
  // A FIFO opens once its reader has: a stop signal meanwhile stops the run.
  stop_if_signalled("while opening " + path);
  int fd;
  while ((fd = platform::open_for_appending(path)) < 0 && errno == EINTR) stop_if_signalled("while opening " + path);
  if (fd < 0) fail_errno(path, 0, "cannot open", errno, role);
  const NodeKind kind = platform::descriptor_kind(fd);
  if (kind == NodeKind::char_device || kind == NodeKind::fifo ||
      (kind == NodeKind::regular && names_a_descriptor(path)))
    return fd;
  platform::close_descriptor(fd);  // replaced by a file meanwhile: that one is not written in place
  return -1;
}

int OutputFiles::open_export(const std::string& path, std::string_view role) {
  claim(path, role, false);
  if (const int fd = open_in_place(path, role); fd >= 0) return fd;
  if (platform::path_status(path).exists()) check_existing(path, role);
  int fd = -1;
  std::string temp = temporary_beside(path, fd);
  if (fd < 0) fail_errno(path, 0, "cannot create", errno, role);
  exports_.push_back({std::move(temp), path, std::string(role)});
  return fd;
}

std::FILE* OutputFiles::stream_of(int fd, const std::string& path, std::string_view role) {
  std::FILE* f = platform::stream_over(fd, new FaultedWrites(fd, faults_.faults));
  if (!f) fail_errno(path, 0, "cannot create", errno, role);
  return f;
}

std::FILE* OutputFiles::create_stream(const std::string& path, std::string_view role) {
  const std::lock_guard lock(making_);
  return stream_of(open_export(path, role), path, role);
}

std::FILE* OutputFiles::create_watched_stream(const std::string& path, std::string_view role) {
  const std::lock_guard lock(making_);
  claim(path, role, true);
  if (const int fd = open_in_place(path, role); fd >= 0) return stream_of(fd, path, role);
  auto replacement = [&] {
    check_replaceable(path, role);
    int fd = -1;
    std::string temp = temporary_beside(path, fd);
    if (fd < 0) fail_errno(path, 0, "cannot create", errno, role);
    watched_.push_back({std::move(temp), path, std::string(role)});
    return stream_of(fd, path, role);
  };
  if (replace_ && platform::path_status(path).exists()) return replacement();
  const int fd = platform::create_new_file(path);
  if (fd < 0) {
    // Under --force a file that a run beside this one created meanwhile is
    // replaced as one that was there before.
    if (errno == EEXIST && replace_ && node_at(path) == Node::file) return replacement();
    if (errno == EEXIST) fail(path, 0, existing_file_problem(path), {}, role);
    fail_errno(path, 0, "cannot create", errno, role);
  }
  created_files_.push_back(path);
  return stream_of(fd, path, role);
}

void OutputFiles::write_file(const std::string& path, std::string_view bytes, std::string_view role) {
  const std::lock_guard lock(making_);
  const int fd = open_export(path, role);
  int err = 0;
  const bool written = write_all(fd, bytes, faults_.faults.get(), err);
  if (close_file(fd, faults_.faults.get()) != 0 && written) err = errno;
  if (err == 0) return;
  if (!exports_.empty() && exports_.back().target == path) {  // no truncated file is left, under any name
    platform::remove_file(exports_.back().temp);
    exports_.pop_back();
  }
  fail_errno(path, 0, "write failed", err, role);
}

bool OutputFiles::written_in_place(const std::string& path) const { return node_at(path) == Node::stream; }

std::string OutputFiles::create_named_export(const std::string& path, std::string_view role) {
  claim(path, role, false);
  if (written_in_place(path))
    fail(path, 0, "is a device or a FIFO: this output is written whole under a temporary name and renamed", {}, role);
  if (platform::path_status(path).exists()) check_existing(path, role);
  int fd = -1;
  std::string temp = temporary_beside(path, fd);
  if (fd < 0) fail_errno(path, 0, "cannot create", errno, role);
  if (platform::close_descriptor(fd) != 0) {
    const int err = errno;
    platform::remove_file(temp);
    fail_errno(path, 0, "cannot create", err, role);
  }
  exports_.push_back({temp, path, std::string(role)});
  return temp;
}

// The report and the plot file of a run that began, over their old files.
void OutputFiles::rename_watched() {
  std::vector<Staged> watched = std::move(watched_);
  watched_.clear();
  const Staged* failed = nullptr;
  int err = 0;
  std::string kept_old;
  for (const Staged& r : watched) {
    const int planted = faults_.faults ? faults_.faults->next(OutputFaults::kRename) : 0;
    int e = 0;
    std::string old;
    if (put_in_place_of_old(r.temp, r.target, planted, e, old)) continue;
    if (failed) continue;
    failed = &r;
    err = e;
    kept_old = old;
  }
  if (failed)
    fail_errno(failed->target, 0,
               "cannot replace the old file (the new one is kept as " + failed->temp +
                   (kept_old.empty() ? "" : ", the old one as " + kept_old) + ")",
               err, failed->role);
}

void OutputFiles::add_manifest(const std::string& dir) {
  const std::string at = absolute_name(dir).string();
  for (const auto& [known, given] : manifest_dirs_)
    if (known == at) return;
  const std::string path = (fs::path(dir) / kManifestName).string();
  if (platform::path_status(dir).kind == platform::NodeKind::directory) check_file(path, "run manifest");
  manifest_dirs_.emplace_back(at, dir);
}

void OutputFiles::write_manifests() {
  if (manifest_dirs_.empty()) return;
  const std::string written = utc_now();
  const std::size_t staged = exports_.size();
  for (const auto& [at, dir] : manifest_dirs_) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < staged; ++i) {
      const Staged& e = exports_[i];
      const fs::path target = absolute_name(e.target);
      if (target.parent_path().string() != at) continue;
      std::string digest;
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(e.temp, ec);
      if (ec) fail_errno(e.target, 0, "cannot read back for run.json", ec.value(), e.role);
      if (!file_sha256_hex(e.temp, digest)) fail_errno(e.target, 0, "cannot read back for run.json", errno, e.role);
      files.push_back({{"name", target.filename().string()},
                       {"size", static_cast<unsigned long long>(size)},
                       {"sha256", digest}});
    }
    std::sort(files.begin(), files.end(),
              [](const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) { return a["name"] < b["name"]; });
    nlohmann::ordered_json manifest = manifest_facts_;
    manifest["written_utc"] = written;
    manifest["files"] = std::move(files);
    const std::string path = (fs::path(dir) / kManifestName).string();
    write_file(path, manifest.dump(2) + "\n", "run manifest");
    manifests_.emplace_back(path, manifest.dump(2) + "\n");
  }
}

void OutputFiles::finish() {
  write_manifests();  // staged after every other export: renamed last
  std::vector<Staged> exports = std::move(exports_);
  exports_.clear();
  const Staged* failed = nullptr;  // the first export that did not get its name
  std::string problem;
  std::size_t i = 0;
  for (; i < exports.size() && !failed; ++i) {
    const Staged& s = exports[i];
    int err = faults_.faults ? faults_.faults->next(OutputFaults::kRename) : 0;
    const bool existed = platform::path_status(s.target).exists();
    std::string kept_old;
    if (replace_) {
      if (put_in_place_of_old(s.temp, s.target, err, err, kept_old)) continue;
    } else if (err == 0) {
      // Without --force a file of that name that appeared meanwhile stays.
      if (platform::rename_no_replace(s.temp, s.target, err)) continue;
    }
    failed = &s;
    const std::string kept =
        " (the new one is kept as " + s.temp + (kept_old.empty() ? "" : ", the old one as " + kept_old) + ")";
    if (err == EEXIST && !replace_)
      problem = existing_file_problem(s.target) + kept;
    else
      problem = (existed ? "cannot replace the old file" : "cannot create") + kept + ": " + platform::error_text(err);
  }
  for (; i < exports.size(); ++i) platform::remove_file(exports[i].temp);
  created_dirs_.clear();
  try {
    rename_watched();
  } catch (const FatalError&) {
    if (!failed) throw;
  }
  if (failed) fail(failed->target, 0, problem, {}, failed->role);
}

void OutputFiles::remove_exports() {
  for (const Staged& s : exports_) platform::remove_file(s.temp);
  exports_.clear();
  // Only an empty one goes: what another run put there stays.
  for (auto it = created_dirs_.rbegin(); it != created_dirs_.rend(); ++it) platform::remove_empty_directory(*it);
  created_dirs_.clear();
}

void OutputFiles::abandon() {
  for (const Staged& r : watched_) platform::remove_file(r.temp);
  watched_.clear();
  for (auto it = created_files_.rbegin(); it != created_files_.rend(); ++it) platform::remove_file(*it);
  created_files_.clear();
  remove_exports();
}

void OutputFiles::finish_or_abandon() {
  if (!run_begun_) return abandon();
  remove_exports();
  rename_watched();
}

}  // namespace pyrald
