// SHA-256 from the system's own library: OpenSSL's libcrypto on POSIX
// systems (posix_sha256.cpp), CNG's bcrypt on Windows (windows_sha256.cpp),
// where no OpenSSL build comes with the cross compiler. Both give the same
// digests; tests/sha256_test.cpp holds the known vectors both must give.
#pragma once
#include <cstddef>
#include <memory>

namespace pyrald::platform {

inline constexpr std::size_t kSha256Bytes = 32;

// A digest fed in pieces. Any call that fails leaves the digest unusable:
// update and finish return false from then on.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  bool update(const void* bytes, std::size_t size);
  // The 32 bytes of the digest of everything fed; once only.
  bool finish(unsigned char (&digest)[kSha256Bytes]);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pyrald::platform
