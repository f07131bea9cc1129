// How a run creates its output files: the report, the plot file, the CSV
// tables, SVG pages, sweep files and every further export. Each output goes
// through the run's one OutputFiles, so that they all share these rules:
//
// - Without --force an existing file is never overwritten: a file already
//   there is refused ("file exists and is not overwritten", "is a directory",
//   "is a dangling link"), and so is a name that names the input deck.
// - With --force (replace(true)) an existing regular file or link is
//   replaced: the new file is written under a temporary name beside it
//   (".NAME.pyrald-XXXXXX") and renamed over the old one when the run ends
//   (finish()), so that the old file survives a run that stops before it was
//   created; a directory or a device is never replaced, nor the input deck.
// - Whole files (SVG pages, sweep charts) are written under a temporary name
//   in their directory and renamed when complete, so that a full disk leaves
//   no truncated file.
// - Targets are checked before anything is created (check_file,
//   check_directory), so that a refused run leaves nothing behind; should a
//   creation fail all the same before the run has begun, abandon() removes
//   every file and directory this run created.
//
// One OutputFiles serves one run and is used from one thread.
//
// An export adds itself by checking its targets in the driver's pre-check
// step (check_file / check_directory), creating its directory with
// make_directory and its files with create_stream, create_fd or write_file.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pyrald {

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();  // removes any temporary file still open (never a finished one)
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // --force: replace existing outputs of this run.
  void replace(bool on) { replace_ = on; }
  bool replaces() const { return replace_; }
  // The input deck: never written, with or without --force.
  void protect(const std::string& path);

  // Fatal when the file could not be created as an output of this run (it
  // exists and is not to be replaced, it is a directory or the deck, or its
  // directory cannot be written). Creates nothing.
  void check_file(const std::string& path, std::string_view role) const;
  // The same for a directory that receives files: fatal when it is not a
  // directory, cannot be written (or created), or holds an entry that the
  // export would write (is_ours) and that may not be replaced; the entry is
  // named as a file_role. Creates nothing.
  void check_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                       bool (*is_ours)(std::string_view name)) const;

  // Creates dir and any missing parents (each one remembered for abandon()).
  void make_directory(const std::string& dir, std::string_view role);
  // Creates a file to be written as the run goes. Under --force an existing
  // file is written under its temporary name until finish(). Fatal on failure.
  int create_fd(const std::string& path, std::string_view role);
  std::FILE* create_stream(const std::string& path, std::string_view role);
  // Writes a whole file: complete under a temporary name, then renamed.
  void write_file(const std::string& path, std::string_view bytes, std::string_view role);

  // The run has created its outputs: from here on a failure keeps them.
  void begin_run() { run_begun_ = true; }
  // At the end of every run that began (a normal end, a fatal error, a
  // signal), once the files are closed: renames every replacement over its
  // old file. Fatal when one cannot be renamed (the new file is then kept
  // under its temporary name, which the error names).
  void finish();
  // A refusal before the run began: removes every file and directory this
  // run created and every temporary file. After begin_run() it removes the
  // temporary files only.
  void abandon();
  // After a failure: finish() when the run had begun, abandon() before.
  void finish_or_abandon() { run_begun_ ? finish() : abandon(); }

 private:
  struct Replacement {
    std::string temp, target;
    std::string role;
  };
  std::string temporary_beside(const std::string& path, int& fd) const;
  void check_replaceable(const std::string& path, std::string_view role) const;
  bool is_protected(const std::string& path) const;
  void claim(const std::string& path, std::string_view role);
  bool replace_ = false;
  bool run_begun_ = false;
  std::vector<std::pair<dev_t, ino_t>> protected_;
  std::vector<Replacement> pending_;
  std::vector<std::string> created_files_, created_dirs_;
  std::vector<std::string> targets_;  // every file made so far, as an absolute path
};

// Why an existing path cannot be created as a new file: "is a directory",
// "is a dangling link" or "file exists and is not overwritten".
std::string existing_file_problem(const std::string& path);

}  // namespace pyrald
