/*
 * Feeds bytes to the platform's digest object, in one piece or in blocks read from a file, and
 * spells the finished digest in hex; a failed step gives an empty string or false.
 */
#include "io/sha256.h"

#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "platform/sha256.h"

namespace pyrald {
namespace {

std::string hex_of(const unsigned char (&d)[platform::kSha256Bytes]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * platform::kSha256Bytes);
  for (unsigned char byte : d) {
    // High half first: byte 58 gives '3' (58 >> 4 is 3), then 'a' (58 & 15 is 10).
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  platform::Sha256 digest;
  unsigned char d[platform::kSha256Bytes];
  if (!digest.update(bytes.data(), bytes.size()) || !digest.finish(d)) return {};
  return hex_of(d);
}

bool file_sha256_hex(const std::string& path, std::string& hex) {
  hex.clear();
  if (platform::path_status(path).kind != platform::NodeKind::regular) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  platform::Sha256 digest;
  unsigned char buf[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0)
    if (!digest.update(buf, got)) return false;
  // fread returns 0 at the end and on an error alike; without this test a partly read file would
  // pass as whole.
  if (std::ferror(f.get())) return false;
  unsigned char d[platform::kSha256Bytes];
  if (!digest.finish(d)) return false;
  hex = hex_of(d);
  return true;
}

}  // namespace pyrald
