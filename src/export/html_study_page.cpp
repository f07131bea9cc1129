/*
 * Puts together a page whose summary table stands before the case sections, although the sections
 * arrive first. The constructor opens the page and a scratch file, add_case appends a section to
 * the scratch file and keeps the table row in memory, and close writes the head and table, copies
 * the scratch file behind them and ends with the deck. The object owns both streams until close
 * takes the page's.
 */
#include "export/html_study_page.h"

#include <cerrno>
#include <utility>

#include "export/html_page.h"
#include "io/fatal.h"
#include "io/temporary_file.h"

namespace pyrald {
namespace {

constexpr std::string_view kRole = "HTML report";

// On a failure the page is closed: the run removes what was written of it.
void write_all(std::FILE* page, std::string_view bytes, const std::string& name) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), page) == bytes.size()) return;
  // fclose may overwrite errno, so the cause is saved first.
  const int err = errno;
  std::fclose(page);
  fail_errno(name, 0, "write failed", err, kRole);
}

}  // namespace

void HtmlStudyPage::check(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, "HTML directory", kRole, [](std::string_view name) { return name == "index.html"; });
}

HtmlStudyPage::HtmlStudyPage(OutputFiles& files, const std::string& dir, const std::string& deck, std::string h1,
                             std::vector<std::string> summary_headings)
    : deck_(deck),
      made_by_(made_by_list(files.manifest_facts())),
      h1_(std::move(h1)),
      path_(html_page_path(dir)),
      headings_(std::move(summary_headings)) {
  // The directory has to exist before create_stream opens the page in it.
  files.make_directory(dir, "HTML directory");
  sections_ = create_temporary_file("scratch file of the HTML page").file;
  page_ = files.create_stream(path_, kRole);
  deck_shown_ = read_deck_for_page(deck, deck_text_);
}

HtmlStudyPage::~HtmlStudyPage() {
  if (sections_) std::fclose(sections_);
  if (page_) std::fclose(page_);
}

// Rows and sections keep the order of the calls, all of which must come before close.
void HtmlStudyPage::add_case(std::string summary_row, const std::string& section) {
  if (std::fwrite(section.data(), 1, section.size(), sections_) != section.size())
    fail_errno("scratch file", 0, "write failed", errno, kRole);
  rows_.push_back(std::move(summary_row));
}

void HtmlStudyPage::close(const std::string& sub, const std::string& notes, bool quietly) {
  // A second call does nothing, even when the first one failed partway.
  if (closed_) return;
  closed_ = true;
  // With page_ null, the destructor cannot close the stream again after write_all or the code
  // below has closed it.
  std::FILE* page = std::exchange(page_, nullptr);
  if (quietly) {
    if (page) std::fclose(page);
    return;
  }
  std::string table = html_table_start("summary", headings_);
  for (const std::string& r : rows_) table += r;
  table += kHtmlTableEnd;
  std::string head = html_page_start(h1_ + ": " + deck_, h1_, sub);
  head += "<section class=\"results\" id=\"results\">\n" + html_kept("h2", "Results", table + notes) + "</section>\n";
  write_all(page, head, path_);
  // A stream that was written must be repositioned before it is read.
  std::rewind(sections_);
  char buf[1 << 16];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, sections_)) > 0;)
    write_all(page, std::string_view(buf, got), path_);
  write_all(page, html_deck_section(deck_, deck_shown_ ? &deck_text_ : nullptr) + html_page_end(made_by_), path_);
  // Buffered bytes may fail only here or in fclose; the first failure's errno is the one reported.
  const bool flushed = std::fflush(page) == 0;
  int err = errno;
  const bool closed = std::fclose(page) == 0;
  if (!closed && flushed) err = errno;
  if (!flushed || !closed) fail_errno(path_, 0, "write failed", err, kRole);
}

}  // namespace pyrald
