// SHA-256 through the system's library (libcrypto here, CNG on Windows,
// whose digests windows_check compares with these through run.json): the
// standard's vectors, in memory and from a file read in many blocks.
#include <gtest/gtest.h>

#include <string>

#include "io/sha256.h"
#include "platform/sha256.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

struct Vector {
  std::string bytes;
  const char* digest;
};

const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, KnownVectorsInMemoryAndFromFiles) {
  testing::TempDir dir;
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.bytes.size());
    EXPECT_EQ(sha256_hex(v.bytes), v.digest);
    testing::write_file(dir / "bytes", v.bytes);
    std::string hex = "stale";
    ASSERT_TRUE(file_sha256_hex((dir / "bytes").string(), hex));
    EXPECT_EQ(hex, v.digest);
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWholeAndFinishIsOnce) {
  const std::string& bytes = kVectors[2].bytes;
  platform::Sha256 digest;
  for (char c : bytes) ASSERT_TRUE(digest.update(&c, 1));
  unsigned char d[platform::kSha256Bytes];
  ASSERT_TRUE(digest.finish(d));
  EXPECT_EQ(d[0], 0x24);
  EXPECT_EQ(d[31], 0xc1);
  EXPECT_FALSE(digest.finish(d));
  EXPECT_FALSE(digest.update("x", 1));
}

TEST(Sha256, OnlyRegularFilesAreRead) {
  testing::TempDir dir;
  std::string hex = "stale";
  EXPECT_FALSE(file_sha256_hex((dir / "missing").string(), hex));
  EXPECT_TRUE(hex.empty());
  EXPECT_FALSE(file_sha256_hex(dir.path().string(), hex));
}

}  // namespace
}  // namespace pyrald
