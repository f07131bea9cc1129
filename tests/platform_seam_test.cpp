// The system seam as the output files and units lean on it: what a name is
// (a dangling link is not "none"), the one file behind two names, renames
// that keep an existing file, memory streams that outlive their close, and
// scratch files that leave no name behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/temporary_files.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using platform::NodeKind;
using testing::read_file;
using testing::TempDir;

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
void write(const std::filesystem::path& p, const char* text) { std::ofstream(p, std::ios::binary) << text; }

TEST(PlatformFiles, PathStatusTellsWhatANameReaches) {
  TempDir dir;
  write(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  // The target is never created; making a symbolic link does not need it to exist.
  std::filesystem::create_symlink(dir / "gone", dir / "dangling");
  // kind is that of the file reached through a link, while exists says whether the name is taken.
  // A dangling link therefore has kind none and error ENOENT and still exists. A path below a
  // regular file gives ENOTDIR, not ENOENT.
  struct Case {
    const char* name;
    NodeKind kind;
    bool link, dangling, exists;
    int error;
  } cases[] = {
      {"file", NodeKind::regular, false, false, true, 0},
      {"folder", NodeKind::directory, false, false, true, 0},
      {"link", NodeKind::regular, true, false, true, 0},
      {"dangling", NodeKind::none, true, true, true, ENOENT},
      {"missing", NodeKind::none, false, false, false, ENOENT},
      {"file/below", NodeKind::none, false, false, false, ENOTDIR},
  };
  for (const Case& c : cases) {
    const platform::PathStatus st = platform::path_status((dir / c.name).string());
    EXPECT_EQ(st.kind, c.kind) << c.name;
    EXPECT_EQ(st.is_link, c.link) << c.name;
    EXPECT_EQ(st.dangling, c.dangling) << c.name;
    EXPECT_EQ(st.exists(), c.exists) << c.name;
    EXPECT_EQ(st.error, c.error) << c.name;
  }
}

TEST(PlatformFiles, IdentityIsTheFileNotTheName) {
  TempDir dir;
  write(dir / "a", "x");
  // The same content as a, so an identity drawn from the bytes would wrongly match.
  write(dir / "b", "x");
  std::filesystem::create_symlink(dir / "a", dir / "to-a");
  platform::FileIdentity a, b, to_a;
  ASSERT_TRUE(platform::file_identity((dir / "a").string(), a));
  ASSERT_TRUE(platform::file_identity((dir / "b").string(), b));
  ASSERT_TRUE(platform::file_identity((dir / "to-a").string(), to_a));
  EXPECT_EQ(a, to_a);
  EXPECT_FALSE(a == b);
  // A name that reaches nothing has no identity, and the call reports that by returning false.
  EXPECT_FALSE(platform::file_identity((dir / "missing").string(), a));
}

TEST(PlatformFiles, RenameWithoutReplacingKeepsBothFiles) {
  TempDir dir;
  write(dir / "new", "new");
  write(dir / "old", "old");
  int err = 0;
  // The refusal must leave both files as they were, for the replacing rename below starts from the
  // same two names.
  EXPECT_FALSE(platform::rename_no_replace((dir / "new").string(), (dir / "old").string(), err));
  EXPECT_EQ(err, EEXIST);
  EXPECT_EQ(read_file(dir / "old"), "old");
  EXPECT_EQ(read_file(dir / "new"), "new");
  EXPECT_TRUE(platform::rename_replacing((dir / "new").string(), (dir / "old").string(), err));
  EXPECT_EQ(read_file(dir / "old"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST(PlatformFiles, ANewFileIsNeverOneThatIsThere) {
  TempDir dir;
  write(dir / "there", "kept");
  // Cleared first, so that the EEXIST checked below can only come from this call.
  errno = 0;
  EXPECT_EQ(platform::create_new_file((dir / "there").string()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_file(dir / "there"), "kept");
  const int fd = platform::create_new_file((dir / "made").string());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(platform::write_some(fd, "a\nb", 3), 3);
  EXPECT_EQ(platform::close_descriptor(fd), 0);
  EXPECT_EQ(read_file(dir / "made"), "a\nb");  // bytes as written, no line-end translation
}

TEST(PlatformTemporaryFiles, MemoryStreamKeepsItsBytesPastClose) {
  platform::MemoryStream m;
  ASSERT_NE(m.file(), nullptr);
  std::fputs("first\r\n", m.file());
  // The stream is still open, so what stdio has buffered must be flushed before contents() is
  // read.
  std::fflush(m.file());
  EXPECT_EQ(m.contents(), "first\r\n");
  std::fputs("second", m.file());
  // No flush this time: close itself must bring "second" into the contents, which stay readable
  // although file() is now null.
  EXPECT_EQ(m.close(), 0);
  EXPECT_EQ(m.file(), nullptr);
  EXPECT_EQ(m.contents(), "first\r\nsecond");
}

TEST(PlatformTemporaryFiles, AScratchFileLeavesNoNameAndCanBeCutBack) {
  TempDir dir;
  std::FILE* f = platform::anonymous_file_in(dir.path().string());
  ASSERT_NE(f, nullptr);
  // Checked while the file is still open, so the name is already gone during use and not just
  // after closing.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  std::fputs("0123456789", f);
  // Flushed before the cut, since bytes still in the buffer would otherwise be written after it.
  std::fflush(f);
  ASSERT_TRUE(platform::truncate_file(f, 4));
  // The position is still 10, past the new end of 4. C also requires a repositioning or flush
  // between writing and reading a stream.
  std::rewind(f);
  // Filled with zeros, so the four bytes read back are a terminated string for the comparison.
  char back[16] = {};
  EXPECT_EQ(std::fread(back, 1, sizeof back, f), 4u);
  EXPECT_STREQ(back, "0123");
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  errno = 0;
  EXPECT_EQ(platform::anonymous_file_in((dir / "missing").string()), nullptr);
  // Only that some error is set is checked, not which one.
  EXPECT_NE(errno, 0);
}

}  // namespace
}  // namespace pyrald
