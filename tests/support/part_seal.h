// A part file edited by a test and given the SHA-256 of its new bytes, as a
// careful hand would: what the checks behind the digest find.
#pragma once
#include <string>

#include "io/sha256.h"

namespace pyrald::testing {

inline std::string resealed_part(const std::string& text) {
  const std::string key = "\r\npart_sha256: ";
  const std::size_t at = text.find(key) + 2, end = text.find("\r\n", at) + 2;
  const std::string without = text.substr(0, at) + text.substr(end);
  return text.substr(0, at) + "part_sha256: " + sha256_hex(without) + "\r\n" + text.substr(end);
}

}  // namespace pyrald::testing
