// How a run creates its output files: the report, the plot file, the CSV
// tables, SVG pages, sweep files and every further export. Each output goes
// through the run's one OutputFiles, so that they all share these rules:
//
// - Without --force an existing file is never overwritten: a file already
//   there is refused ("file exists and is not overwritten", "is a directory",
//   "is a dangling link"), and so is a name that names the input deck.
// - With --force (replace(true)) an existing regular file or link is
//   replaced; a directory or a block device is never replaced, nor the deck.
// - A character device or a FIFO is written in place, as tee writes it, with
//   or without --force: it is never replaced, unlinked or renamed over.
// - The exports (create_stream, write_file) are written under a temporary
//   name in their own directory (".NAME.pyrald-XXXXXX") and renamed to their
//   names only when the whole run has succeeded (finish()); a run that fails
//   (a fatal error, a stop signal, an internal error) removes them and leaves
//   the old outputs as they were. Concurrent runs over the same outputs so
//   leave each output as one run's whole file. Without --force the rename
//   never replaces a file that appeared meanwhile. Under --force an old file
//   is moved aside just before its new one takes the name, and removed after
//   (a rename over it would make some file systems write the new file out
//   inside the rename); should the new one not get its name, the old one is
//   moved back.
// - The report and the plot file (create_watched_stream) can be watched while
//   the run goes: a new one is created under its own name and keeps what was
//   written when the run stops; under --force one that exists is written
//   under its temporary name and renamed over the old one at any end of a run
//   that began (finish(), finish_or_abandon()).
// - Targets are checked before anything is created (check_file,
//   check_directory), so that a refused run leaves nothing behind; the checks
//   also refuse two outputs of the run under one name ("is also the report
//   file"). Should a creation fail all the same before the run has begun,
//   abandon() removes every file and directory this run created.
//
// One OutputFiles serves one run. While its cases run, the files may be made
// from two threads (the thread that writes the cases' exports in deck order,
// and the case loop opening the plot file): their making (make_directory,
// create_stream, create_watched_stream, write_file) takes a lock; the rest
// is used from one thread. It takes the faults planted for tests
// (io/output_faults.h) from the environment when it is made.
//
// An export adds itself by checking its targets in the driver's pre-check
// step (check_file / check_directory), creating its directory with
// make_directory and its files with create_stream or write_file.
#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "io/output_faults.h"
#include "platform/files.h"

namespace pyrald {

class OutputFiles {
 public:
  OutputFiles() : OutputFiles(FaultPlan::from_environment()) {}
  explicit OutputFiles(FaultPlan faults) : faults_(std::move(faults)) {}
  ~OutputFiles();  // removes any temporary file still there (never a finished one)
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // --force: replace existing outputs of this run.
  void replace(bool on) { replace_ = on; }
  bool replaces() const { return replace_; }
  // The input deck: never written, with or without --force.
  void protect(const std::string& path);

  // Fatal when the file could not be created as an output of this run (it
  // exists and is not to be replaced, it is a directory or the deck, its
  // directory cannot be written, or it is another output checked before).
  // Creates nothing.
  void check_file(const std::string& path, std::string_view role) const;
  // The same for a directory that receives files: fatal when it is not a
  // directory, cannot be written (or created), or holds an entry that the
  // export would write (is_ours) and that may not be replaced, or when a file
  // checked before is one that it would write; the entry is named as a
  // file_role. Creates nothing.
  void check_directory(const std::string& dir, std::string_view dir_role, std::string_view file_role,
                       bool (*is_ours)(std::string_view name)) const;

  // Creates dir and any missing parents (each one remembered, so that a run
  // that fails removes them again when they are empty).
  void make_directory(const std::string& dir, std::string_view role);
  // An export written as the run goes, under its temporary name until
  // finish(). Fatal on failure.
  std::FILE* create_stream(const std::string& path, std::string_view role);
  // The report or the plot file, created under its own name (see above).
  std::FILE* create_watched_stream(const std::string& path, std::string_view role);
  // An export written whole, under its temporary name until finish().
  void write_file(const std::string& path, std::string_view bytes, std::string_view role);
  // An export that a library writes itself, by name (the workbook): creates
  // an empty file under the export's temporary name and returns that name,
  // renamed to path by finish() as every export is. Fatal when path is a
  // character device or a FIFO (such a writer cannot write in place; see
  // written_in_place) or the file cannot be created.
  std::string create_named_export(const std::string& path, std::string_view role);
  // Whether path is written in place (a character device, a FIFO, a
  // descriptor given) rather than under a temporary name.
  bool written_in_place(const std::string& path) const;

  // run.json: when the run succeeds, finish() writes a manifest into each
  // directory named here, before it renames anything: the run's facts
  // (manifest_facts(), a JSON object) and "files", every export of this run
  // in that directory with its size and SHA-256 as written. It is staged as
  // every export is and renamed after all of them, so that a run.json stands
  // only beside the complete files it lists. Called with the pre-run checks:
  // fatal when a run.json there may not be replaced. Never used for the
  // directory of the report, nor for part files, which state their study
  // themselves.
  void add_manifest(const std::string& dir);
  nlohmann::ordered_json& manifest_facts() { return manifest_facts_; }
  // The manifests finish() wrote: (path, JSON text), in the order of add_manifest.
  const std::vector<std::pair<std::string, std::string>>& manifests() const { return manifests_; }

  // The run has created its outputs: from here on a failure keeps the report
  // and the plot file as far as they were written.
  void begin_run() { run_begun_ = true; }
  // At the end of a run that succeeded, once the files are closed: renames
  // every export to its name and every replaced report or plot file over its
  // old file. Fatal when one cannot be renamed: the error names the file and
  // the temporary name its new contents are kept under; the exports after it
  // are removed.
  void finish();
  // A refusal before the run began: removes every file and directory this
  // run created and every temporary file.
  void abandon();
  // After a failure (a fatal error, a stop signal, an internal error), once
  // the files are closed: removes every export and every directory this run
  // created that is empty; a run that had begun keeps its report and plot
  // file (renamed over the old ones under --force), one that had not leaves
  // nothing. Fatal when a report or plot file cannot be renamed.
  void finish_or_abandon();

 private:
  struct Staged {
    std::string temp, target;
    std::string role;
  };
  // A target checked before the run: a file, or a directory with the names
  // of its files.
  struct Noted {
    std::string at, path, role, file_role;
    bool (*is_ours)(std::string_view name) = nullptr;
  };
  void refuse_bad_faults() const;
  std::string temporary_beside(const std::string& path, int& fd) const;
  void check_replaceable(const std::string& path, std::string_view role) const;
  void check_existing(const std::string& path, std::string_view role) const;
  bool is_protected(const std::string& path) const;
  void refuse_collision(const std::string& path, std::string_view role, bool with_files) const;
  void claim(const std::string& path, std::string_view role, bool watched);
  int open_in_place(const std::string& path, std::string_view role) const;
  int open_export(const std::string& path, std::string_view role);
  std::FILE* stream_of(int fd, const std::string& path, std::string_view role);
  void remove_exports();
  void rename_watched();
  void write_manifests();
  std::mutex making_;  // see above
  FaultPlan faults_;
  bool replace_ = false;
  bool run_begun_ = false;
  std::vector<platform::FileIdentity> protected_;
  std::vector<Staged> exports_;  // renamed by finish() only
  std::vector<Staged> watched_;  // replacements of the report and the plot file
  std::vector<std::string> created_files_, created_dirs_;
  // Every file made so far, as an absolute path: looked up once a file (an
  // --svg run of a long deck makes hundreds of thousands).
  std::unordered_set<std::string> targets_;
  std::vector<std::pair<std::string, std::string>> manifest_dirs_;  // (absolute, as given)
  nlohmann::ordered_json manifest_facts_ = nlohmann::ordered_json::object();
  std::vector<std::pair<std::string, std::string>> manifests_;
  // What the pre-run checks saw, so that a later check finds a name taken twice.
  mutable std::vector<Noted> noted_;
};

// The name of the manifest finish() writes into a directory (add_manifest).
inline constexpr std::string_view kManifestName = "run.json";

// Why an existing path cannot be created as a new file: "is a directory",
// "is a dangling link" or "file exists and is not overwritten".
std::string existing_file_problem(const std::string& path);

}  // namespace pyrald
