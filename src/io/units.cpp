#include "io/units.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "io/fatal.h"
#include "io/stop_signal.h"
#include "io/temporary_file.h"
#include "platform/files.h"

namespace pyrald {

// ---------------------------------------------------------------- output

OutputUnit::OutputUnit(std::FILE* f, std::string name, bool carriage_control, bool owns_file)
    : file_(f),
      name_(std::move(name)),
      carriage_control_(carriage_control),
      owns_file_(owns_file),
      write_through_(!owns_file && f == stdout) {}

OutputUnit::~OutputUnit() {
  // Normal and fatal ends close explicitly; this only releases what is left,
  // writing what it still can.
  if (file_ && block_used_ > 0) std::fwrite(block_.get(), 1, block_used_, file_);
  if (file_ && owns_file_ && !memory_) std::fclose(file_);
}

// A NUL inside a typed name would quietly open the file named by its first part;
// an empty name would give a report naming no file at all.
static void refuse_bad_name(const std::string& path, std::string_view role) {
  if (path.empty()) fail(role, 0, "the file name is empty");
  if (path.find('\0') != std::string::npos) fail(path, 0, "file name holds a NUL character", {}, role);
}

std::unique_ptr<OutputUnit> OutputUnit::create_new(OutputFiles& files, const std::string& path,
                                                   bool carriage_control, std::string_view role) {
  std::FILE* f = files.create_watched_stream(path, role);
  std::setvbuf(f, nullptr, _IONBF, 0);  // the unit's own blocks go straight to the file
  return std::make_unique<OutputUnit>(f, path, carriage_control, true);
}

std::unique_ptr<OutputUnit> OutputUnit::in_memory(std::string name, bool carriage_control) {
  auto u = std::make_unique<OutputUnit>(nullptr, std::move(name), carriage_control, true);
  u->memory_ = std::make_unique<platform::MemoryStream>();
  u->file_ = u->memory_->file();
  if (!u->file_) throw std::bad_alloc();
  return u;
}

std::unique_ptr<OutputUnit> OutputUnit::discarding(std::string name) {
  auto u = std::make_unique<OutputUnit>(nullptr, std::move(name), false, false);
  u->discards_ = true;
  return u;
}

std::unique_ptr<OutputUnit> OutputUnit::recording(std::string name, bool carriage_control) {
  auto u = std::make_unique<OutputUnit>(nullptr, std::move(name), carriage_control, false);
  u->recording_ = true;
  return u;
}

void OutputUnit::record_again() {
  records_ = 0;
  non_finite_ = 0;
  bytes_ = 0;
  statements_ = 0;
  statement_limit_ = INT64_MAX;
  recorded_.clear();  // its buffer is kept
}

void OutputUnit::replay_records_of(OutputUnit& recorded) {
  if (recorded.carriage_control_ != carriage_control_)
    throw std::logic_error("records kept for " + recorded.name_ + " replayed to " + name_);
  const RecordedRecords& kept = recorded.recorded_;
  const std::string_view bytes = kept.bytes();
  const bool into_block = file_ && !discards_ && !recording_ && !write_through_;
  for (std::size_t k = 0; k < kept.count();) {
    // The records from k on that fit in the block as it is go in with one
    // copy: one by one, each would have gone in whole.
    std::size_t j = k;
    if (into_block && block_) {
      const std::size_t from = kept.start_of(k), room = kBlockBytes - block_used_;
      while (j < kept.count() && kept.end_of(j) - from <= room) ++j;
      if (j > k) {
        const std::size_t n = kept.end_of(j - 1) - from;
        std::memcpy(block_.get() + block_used_, bytes.data() + from, n);
        block_used_ += n;
        bytes_ += n;
        records_ += static_cast<long>(j - k);
        k = j;
        continue;
      }
    }
    // A record that meets the end of the block, or a unit without one.
    ++records_;
    if (!discards_) {
      const std::size_t start = kept.start_of(k), mid = kept.first_end_of(k), end = kept.end_of(k);
      put_parts(bytes.substr(start, mid - start), bytes.substr(mid, end - mid));
      if (write_through_ && !carriage_control_) flush();
    }
    ++k;
  }
  recorded.recorded_.clear();
}

std::string OutputUnit::contents() {
  flush();
  return memory_ ? memory_->contents() : std::string();
}

void OutputUnit::write_failed(int err) {
  // A write to a terminal or pipe cut short by a stop signal is the stop.
  if (err == EINTR) stop_if_signalled("while writing " + name_);
  fail_errno(name_, records_, "write failed", err);
}

void OutputUnit::write_block(const char* bytes, std::size_t n) {
  if (n > 0 && std::fwrite(bytes, 1, n, file_) != n) write_failed(errno);
}

void OutputUnit::write_pending() {
  const std::size_t n = std::exchange(block_used_, 0);  // after a failure the rest is not tried again
  write_block(block_.get(), n);
}

void OutputUnit::flush() {
  if (!file_) return;
  write_pending();
  if (std::fflush(file_) != 0) write_failed(errno);
}

void OutputUnit::put_bytes(std::string_view bytes) {
  if (!file_) throw std::logic_error("write to a closed unit: " + name_);
  bytes_ += bytes.size();
  if (block_used_ + bytes.size() > kBlockBytes) {
    write_pending();
    if (bytes.size() > kBlockBytes) return write_block(bytes.data(), bytes.size());
  }
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  std::memcpy(block_.get() + block_used_, bytes.data(), bytes.size());
  block_used_ += bytes.size();
}

void OutputUnit::put_parts(std::string_view first, std::string_view second) {
  if (recording_) {
    bytes_ += first.size() + second.size();
    return recorded_.add(first, second);
  }
  // The usual case (the record and its CR LF go in one by one otherwise,
  // which also refuses them once the unit is closed).
  if (carriage_control_ && block_ && block_used_ + first.size() + second.size() <= kBlockBytes) {
    char* at = block_.get() + block_used_;
    std::memcpy(at, first.data(), first.size());
    std::memcpy(at + first.size(), second.data(), second.size());
    block_used_ += first.size() + second.size();
    bytes_ += first.size() + second.size();
    return;
  }
  put_bytes(first);
  put_bytes(second);
}

void OutputUnit::put_record(std::string_view record) {
  ++records_;
  if (discards_) return;
  if (!carriage_control_) {
    put_parts(record, "\r\n");
    if (write_through_) flush();
    return;
  }
  // Column 1 says what comes before the line; the previous line is ended by it.
  std::string_view control = "\r\n";
  if (!record.empty()) {
    switch (record[0]) {
      case '1': control = "\f\r"; break;
      case '0': control = "\r\n\r\n"; break;
      case '+': control = "\r"; break;
      default: break;
    }
    record.remove_prefix(1);
  }
  put_parts(control, record);
}

void OutputUnit::close() {
  if (!file_) return;
  std::exception_ptr failure;  // the first one is reported, once the file is closed
  try {
    if (carriage_control_) put_bytes("\r\n");  // ends the last line
    flush();
  } catch (const FatalError&) {
    failure = std::current_exception();
  }
  std::FILE* f = std::exchange(file_, nullptr);
  const int closed = !owns_file_ ? 0 : memory_ ? memory_->close() : std::fclose(f);
  if (closed != 0 && !failure)  // a memory stream keeps its buffer
    fail_errno(name_, records_, "write failed", errno);
  if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- input

InputUnit::InputUnit(std::FILE* f, std::string name, bool owns_file)
    : file_(f), name_(std::move(name)), owns_file_(owns_file) {}

InputUnit::~InputUnit() {
  if (file_ && owns_file_) std::fclose(file_);
}

// What a name that is not a file to read records from is (a directory, a
// block device), or empty: a FIFO, a terminal or another character device
// is read as a stream.
static std::string_view not_a_deck(platform::NodeKind kind) {
  if (kind == platform::NodeKind::directory) return "is a directory, not a file";
  if (kind == platform::NodeKind::block_device) return "is a block device, not a file";
  return {};
}

std::unique_ptr<InputUnit> InputUnit::open_old(const std::string& path, std::string_view role) {
  refuse_bad_name(path, role);
  // Refused before it is opened: opening a device may have effects of its own.
  const platform::NodeKind named = platform::path_status(path).kind;
  if (!not_a_deck(named).empty()) fail(path, 0, not_a_deck(named), {}, role);
  stop_if_signalled("while opening the " + std::string(role), path);
  std::FILE* f = nullptr;
  // Opening a FIFO waits for its writer: a stop signal ends the wait (the
  // handlers do not restart it), and the run stops; any other signal is
  // waited through.
  while (!(f = std::fopen(path.c_str(), "rb"))) {
    const int err = errno;
    if (err != EINTR) fail_errno(path, 0, "cannot open", err, role);
    stop_if_signalled("while opening the " + std::string(role), path);
  }
  const platform::NodeKind opened = platform::stream_kind(f);
  if (!not_a_deck(opened).empty()) {
    std::fclose(f);
    fail(path, 0, not_a_deck(opened), {}, role);
  }
  return std::make_unique<InputUnit>(f, path, true);
}

std::unique_ptr<InputUnit> InputUnit::from_string(std::string name, std::string_view text) {
  auto u = std::make_unique<InputUnit>(nullptr, std::move(name), false);
  u->mem_.assign(text);
  u->text_ = u->mem_;
  u->from_memory_ = true;
  return u;
}

std::unique_ptr<InputUnit> InputUnit::over(std::string name, std::string_view text) {
  auto u = std::make_unique<InputUnit>(nullptr, std::move(name), false);
  u->read_over(text);
  return u;
}

void InputUnit::read_over(std::string_view text) {
  if (file_ || !mem_.empty()) throw std::logic_error("read_over on a unit that does not read in place: " + name_);
  text_ = text;
  from_memory_ = true;
  mem_pos_ = 0;
  record_ = 0;
  at_eof_ = at_mark_ = dropped_text_ = false;
  dropped_.clear();
}

int InputUnit::get_after_eof() {
  int c = EOF;
  while (c == EOF && std::ferror(file_)) {
    const int err = errno;
    if (err != EINTR) fail_errno(name_, reported_record() + 1, "read failed", err);
    // A stop signal ends a read blocked at a prompt; any other one is retried.
    stop_if_signalled("while reading " + name_);
    std::clearerr(file_);
    c = platform::read_byte_unlocked(file_);
  }
  return c;
}

void InputUnit::unget(int c) {
  if (from_memory_) {
    --mem_pos_;
    return;
  }
  ungetc(c, file_);
}

bool InputUnit::next_record(std::string& rec, std::size_t keep) {
  rec.clear();
  dropped_text_ = false;
  dropped_.clear();
  if (at_eof_ || (!from_memory_ && !file_)) return false;
  if (from_memory_) return next_record_in_memory(rec, keep);
  int c = get();
  if (c == EOF || c == 26) {
    at_eof_ = true;
    at_mark_ = c == 26;
    return false;
  }
  // The characters go to the record a block at a time, not one by one.
  char block[128];
  std::size_t held = 0;
  while (c != EOF && c != '\n' && c != '\r') {
    if (rec.size() + held < keep) {
      block[held++] = static_cast<char>(c);
      if (held == sizeof block) rec.append(block, std::exchange(held, 0));
    } else {
      note_dropped(static_cast<char>(c));
    }
    c = get();
  }
  rec.append(block, held);
  if (c == '\r') {
    int next = get();
    if (next != '\n' && next != EOF) unget(next);
  }
  ++record_;
  return true;
}

// The same for a unit read from memory: the line found at once.
bool InputUnit::next_record_in_memory(std::string& rec, std::size_t keep) {
  const char* text = text_.data();
  const std::size_t size = text_.size();
  std::size_t at = mem_pos_;
  if (at >= size || text[at] == 26) {
    at_eof_ = true;
    at_mark_ = at < size;
    mem_pos_ = std::min(at + 1, size);
    return false;
  }
  std::size_t end = at;
  while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
  const std::size_t kept = std::min(end - at, keep);
  rec.assign(text + at, kept);
  for (std::size_t k = at + kept; k < end; ++k) note_dropped(text[k]);
  mem_pos_ = end;
  if (end < size) {
    mem_pos_ = end + 1;
    if (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') mem_pos_ = end + 2;
  }
  ++record_;
  return true;
}

void InputUnit::note_dropped(char c) {
  if (c != ' ' && c != '\t') dropped_text_ = true;
  if (dropped_text_ && dropped_.size() < kDroppedKept) dropped_.push_back(c);
}

bool InputUnit::resume_after_mark() {
  if (!at_mark_) return false;
  // The next record is the rest of the mark's line.
  at_eof_ = at_mark_ = false;
  return true;
}

long long InputUnit::position() const {
  if (from_memory_) return static_cast<long long>(mem_pos_);
  if (!file_) return 0;
  const long pos = std::ftell(file_);
  return pos < 0 ? 0 : pos;
}

void InputUnit::rewind() {
  record_ = 0;
  at_eof_ = at_mark_ = false;
  if (from_memory_) {
    mem_pos_ = 0;
    return;
  }
  if (file_) {
    std::fflush(file_);
    std::rewind(file_);
  }
}

void InputUnit::close() {
  if (file_ && owns_file_) std::fclose(file_);
  file_ = nullptr;
  at_eof_ = true;
  at_mark_ = false;
}

// ---------------------------------------------------------------- scratch

ScratchFile ScratchFile::create(const std::string& directory) {
  ScratchFile s;
  s.directory = directory;
  TemporaryFile t = create_temporary_file("scratch file", s.directory);
  s.file = t.file;
  s.out = std::make_unique<OutputUnit>(s.file, t.name, false, false);
  s.in = std::make_unique<InputUnit>(s.file, t.name, false);
  return s;
}

void ScratchFile::rewind_for_writing() {
  if (!file) return;
  out->flush();
  size = std::max(size, out->bytes() - rewrite_from);  // a rewrite that was never read back
  std::rewind(file);
  in->rewind();
  rewrite_from = out->bytes();
}

void ScratchFile::rewind_for_reading() {
  if (!file) return;
  out->flush();
  // Cutting the file back costs the file system far more than writing over
  // it: only a shorter rewrite needs it.
  const unsigned long long written = out->bytes() - rewrite_from;
  if (written < size && !platform::truncate_file(file, written))
    fail_errno(out->name(), 0, "cannot rewrite", errno);
  size = written;
  in->rewind();
}

void ScratchFile::close() {
  if (!file) return;
  out.reset();
  in.reset();
  std::fclose(file);
  file = nullptr;
}

// ---------------------------------------------------------------- units

OutputUnit* Units::other_out(int unit) {
  switch (unit) {
    case kConsoleOut: return console_out.get();
    case kScratchUnit: return scratch.out.get();
    case kPlotUnit: return plot.get();
    default: return nullptr;
  }
}

void Units::not_open_for_writing(int unit) {
  throw std::logic_error("write to unit " + std::to_string(unit) + ", which is not open");
}

InputUnit& Units::in(int unit) {
  InputUnit* u = nullptr;
  switch (unit) {
    case kConsoleIn: u = console_in.get(); break;
    case kDeckUnit: u = deck.get(); break;
    case kScratchUnit: u = scratch.in.get(); break;
    default: break;
  }
  if (!u) throw std::logic_error("read from unit " + std::to_string(unit) + ", which is not open");
  return *u;
}

}  // namespace pyrald
