// SHA-256 digests (the system's library, platform/sha256.h): of bytes in
// memory and of a file, as 64 lower-case hex digits.
#pragma once
#include <string>
#include <string_view>

namespace pyrald {

std::string sha256_hex(std::string_view bytes);

// The digest of the file at path, read whole; false (hex left empty) when it
// cannot be opened or read. A FIFO or a device is not read: it is false too,
// so that hashing never takes what a run is about to read.
bool file_sha256_hex(const std::string& path, std::string& hex);

}  // namespace pyrald
