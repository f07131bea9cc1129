/*
 * Computes a SHA-256 digest through CNG: a provider is opened, a hash object made from it, data
 * fed in pieces and the result taken once. The ok flag links these steps, so after a failure the
 * later ones make no further CNG call.
 */
#include <windows.h>
// (after windows.h, which it needs)
#include <bcrypt.h>

#include "platform/sha256.h"

namespace pyrald::platform {

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
            BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  ~State() {
    // The hash goes before the provider it was made from; a handle is still null if its step
    // failed.
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

bool Sha256::update(const void* bytes, std::size_t size) {
  // BCryptHashData takes at most 4 GiB - 1 a call.
  auto* p = static_cast<unsigned char*>(const_cast<void*>(bytes));
  while (state_->ok && size > 0) {
    // Pieces of at most 1 GiB: 2.5 GiB go as 1, 1 and 0.5.
    const ULONG piece = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
    state_->ok = BCRYPT_SUCCESS(BCryptHashData(state_->hash, p, piece, 0));
    p += piece;
    size -= piece;
  }
  return state_->ok;
}

bool Sha256::finish(unsigned char (&digest)[kSha256Bytes]) {
  const bool done = state_->ok && BCRYPT_SUCCESS(BCryptFinishHash(state_->hash, digest, kSha256Bytes, 0));
  state_->ok = false;
  return done;
}

}  // namespace pyrald::platform
