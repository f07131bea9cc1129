/*
 * Computes a SHA-256 digest through OpenSSL's EVP interface; one ok flag links set-up, updates and
 * finish, so a failure in one stops the later ones.
 */
#include <openssl/evp.h>

#include "platform/sha256.h"

namespace pyrald::platform {

struct Sha256::State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  ~State() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

bool Sha256::update(const void* bytes, std::size_t size) {
  return state_->ok = state_->ok && EVP_DigestUpdate(state_->ctx, bytes, size);
}

bool Sha256::finish(unsigned char (&digest)[kSha256Bytes]) {
  unsigned n = 0;
  const bool done = state_->ok && EVP_DigestFinal_ex(state_->ctx, digest, &n) && n == kSha256Bytes;
  // Cleared even on success, so a second finish or a later update returns false.
  state_->ok = false;
  return done;
}

}  // namespace pyrald::platform
