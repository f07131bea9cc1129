// The open files of a run, addressed by their unit numbers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "io/check_log.h"
#include "io/output_files.h"
#include "io/recorded_records.h"
#include "io/temporary_file.h"
#include "platform/fast_read.h"
#include "platform/temporary_files.h"

namespace pyrald {

inline constexpr int kConsoleOut = 3;
inline constexpr int kConsoleIn = 4;
inline constexpr int kDeckUnit = 5;
inline constexpr int kReportUnit = 6;
inline constexpr int kScratchUnit = 7;
inline constexpr int kPlotUnit = 15;

// A sequential text file written record by record. The report unit uses the
// carriage-control column; every other unit writes the record and CR LF.
// Records are collected in a large buffer and written in blocks; the console
// is written through at every record, so a prompt shows before its answer is
// read. A failed write is fatal when a block is written, at the latest when
// the unit is flushed or closed.
class OutputUnit {
 public:
  OutputUnit(std::FILE* f, std::string name, bool carriage_control, bool owns_file);
  ~OutputUnit();
  // The records collected before they are written: nothing reaches the file
  // before this many bytes wait (or the unit is flushed).
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
  OutputUnit(const OutputUnit&) = delete;
  OutputUnit& operator=(const OutputUnit&) = delete;

  // Opens a file that must not exist yet (status "NEW"): an existing file is
  // refused, never truncated, unless the run replaces its outputs (see
  // OutputFiles). Fatal on failure; role names it in the report.
  static std::unique_ptr<OutputUnit> create_new(OutputFiles& files, const std::string& path,
                                                bool carriage_control, std::string_view role);
  // An in-memory unit for tests and tools; contents() shows the bytes.
  static std::unique_ptr<OutputUnit> in_memory(std::string name, bool carriage_control);
  // A unit that takes every write and keeps nothing: the writer does not even
  // edit the records (runs whose figures matter but whose report does not).
  static std::unique_ptr<OutputUnit> discarding(std::string name);
  bool discards() const { return discards_; }
  // Reals edited into this unit's records that were NaN or infinite: results
  // that a run warns about.
  void count_non_finite(long n = 1) { non_finite_ += n; }
  long non_finite() const { return non_finite_; }

  // A unit that keeps its records as they come, to be put to another unit
  // later (a case formatted on a thread of its own, written in deck order).
  // They are kept as the bytes a unit with the same carriage control writes.
  static std::unique_ptr<OutputUnit> recording(std::string name, bool carriage_control);
  // Puts the records kept by a recording unit to this unit, as if put one by
  // one as they were put (the file's blocks fall where they would), and
  // forgets them. The two units have the same carriage control.
  void replay_records_of(OutputUnit& recorded);
  bool records_for_later() const { return recording_; }
  // A recording unit as new, but for the buffer its records took, which it
  // keeps (a unit used again from case to case allocates nothing).
  void record_again();

  // Write statements on this unit so far, also those discarded; after
  // limit_statements(n) the ones beyond the n-th are discarded (what a case
  // run again writes up to the point where the first run of it stopped).
  bool begin_statement() { return ++statements_ <= statement_limit_ && !discards_; }
  long long statements() const { return statements_; }
  void limit_statements(long long n) { statement_limit_ = n; }

  void put_record(std::string_view record);
  // Writes the records collected so far to the file.
  void flush();
  // The report's last line is ended by a final CR LF when it is closed.
  void close();
  bool is_open() const { return file_ != nullptr || discards_ || recording_; }
  long records() const { return records_; }
  unsigned long long bytes() const { return bytes_; }  // bytes of all records so far
  const std::string& name() const { return name_; }
  std::string contents();  // in-memory units only

 private:
  void put_bytes(std::string_view bytes);
  // A record's bytes as its two parts (see RecordedRecords::add).
  void put_parts(std::string_view first, std::string_view second);
  void write_block(const char* bytes, std::size_t n);
  void write_pending();  // the records collected so far, to the file
  [[noreturn]] void write_failed(int err);
  std::FILE* file_;
  std::string name_;
  bool carriage_control_;
  bool owns_file_;
  bool write_through_;  // the console
  bool discards_ = false;
  long records_ = 0;
  long non_finite_ = 0;
  unsigned long long bytes_ = 0;
  std::unique_ptr<char[]> block_;  // records not yet written
  std::size_t block_used_ = 0;
  std::unique_ptr<platform::MemoryStream> memory_;  // the stream of an in_memory unit
  bool recording_ = false;
  RecordedRecords recorded_;
  long long statements_ = 0;
  long long statement_limit_ = INT64_MAX;
};

// A sequential text file read record by record. CR LF, a lone LF and a lone
// CR each end a record; a last line without terminator is a record; a record
// beginning with character code 26 is the end of the file.
class InputUnit {
 public:
  InputUnit(std::FILE* f, std::string name, bool owns_file);
  ~InputUnit();
  InputUnit(const InputUnit&) = delete;
  InputUnit& operator=(const InputUnit&) = delete;

  static std::unique_ptr<InputUnit> open_old(const std::string& path, std::string_view role);
  static std::unique_ptr<InputUnit> from_string(std::string name, std::string_view text);
  // Reads text where it is, without a copy: the caller keeps it alive and
  // unchanged while the unit reads it.
  static std::unique_ptr<InputUnit> over(std::string name, std::string_view text);
  // A unit made by over() reads other text from its start, as new.
  void read_over(std::string_view text);

  // Next record into rec (terminator removed); false at end of file. Only the
  // first 'keep' characters are stored, so that a deck of one endless line
  // (a binary file given by mistake) is read in bounded memory.
  bool next_record(std::string& rec, std::size_t keep = std::string::npos);
  // Whether the last record had a character other than blank or tab beyond
  // the 'keep' characters stored.
  bool dropped_text() const { return dropped_text_; }
  // Up to kDroppedKept characters of the last record beyond 'keep', from the
  // first of them that is not a blank or a tab (what a message about the lost
  // text quotes: however far out it starts).
  static constexpr std::size_t kDroppedKept = 40;
  const std::string& dropped() const { return dropped_; }
  // After an end of file met at a Ctrl-Z mark, reads on past it (the next
  // record is the rest of the mark's line); false when there was no mark.
  bool resume_after_mark();
  void rewind();
  void close();
  // Errors name this file and (record_number() + record_offset()), so that a
  // record of the scratch copy is reported by its place in the deck.
  const std::string& name() const { return name_; }
  long record_number() const { return record_; }
  void set_origin(std::string name, long offset) { name_ = std::move(name); offset_ = offset; }
  long reported_record() const { return record_ + offset_; }
  // Bytes read from the start of the file (what a progress line shows).
  long long position() const;
  // While a deck is checked: the free-format reads note their problems here
  // and go on instead of stopping the run.
  void set_check_log(CheckLog* log) { check_log_ = log; }
  CheckLog* check_log() const { return check_log_; }

 private:
  std::FILE* file_;
  std::string name_;
  bool owns_file_;
  long record_ = 0;
  long offset_ = 0;
  CheckLog* check_log_ = nullptr;
  bool at_eof_ = false;
  bool at_mark_ = false;
  bool dropped_text_ = false;
  std::string dropped_;
  // The next character, or EOF; inline, as it is read once for every character of a deck.
  int get() {
    if (from_memory_) return mem_pos_ < text_.size() ? static_cast<unsigned char>(text_[mem_pos_++]) : EOF;
    const int c = platform::read_byte_unlocked(file_);
    return c != EOF ? c : get_after_eof();
  }
  int get_after_eof();  // a read error retried, or reported
  void unget(int c);
  bool next_record_in_memory(std::string& rec, std::size_t keep);
  void note_dropped(char c);  // a character beyond the ones kept
  bool from_memory_ = false;
  std::string mem_;        // backing store of from_string units
  std::string_view text_;  // what a unit in memory reads
  std::size_t mem_pos_ = 0;
};

// The scratch file: a private temporary file in TMPDIR (else /tmp), gone as
// soon as it is closed (and never visible under a name, or only for a moment
// under a private one where the file system cannot make a file without one). Written through out, read through in.
// Each rewrite holds only the records written since: the file is cut back
// where a rewrite is shorter than the one before.
struct ScratchFile {
  std::FILE* file = nullptr;
  std::string directory;
  std::unique_ptr<OutputUnit> out;
  std::unique_ptr<InputUnit> in;
  unsigned long long size = 0;          // bytes in the file
  unsigned long long rewrite_from = 0;  // out->bytes() when the rewrite began
  static ScratchFile create(const std::string& directory = temporary_directory());
  void rewind_for_reading();
  void rewind_for_writing();
  void close();
};

struct Units {
  OutputFiles files;                        // how every output file is created
  std::unique_ptr<OutputUnit> console_out;  // unit 3
  std::unique_ptr<InputUnit> console_in;    // unit 4
  std::unique_ptr<InputUnit> deck;          // unit 5
  std::unique_ptr<OutputUnit> report;       // unit 6
  ScratchFile scratch;                      // unit 7
  std::unique_ptr<OutputUnit> plot;         // unit 15

  // Fatal when the unit is not open for writing. Inline: it is asked for at
  // every write statement.
  OutputUnit& out(int unit) {
    OutputUnit* u = unit == kReportUnit ? report.get() : other_out(unit);
    if (!u || !u->is_open()) not_open_for_writing(unit);
    return *u;
  }
  InputUnit& in(int unit);    // fatal when the unit is not open for reading

 private:
  OutputUnit* other_out(int unit);  // the units other than the report
  [[noreturn]] static void not_open_for_writing(int unit);
};

}  // namespace pyrald
