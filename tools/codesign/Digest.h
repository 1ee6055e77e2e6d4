#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace codesign {

// The two hashes of code signatures, by their number in a CodeDirectory: SHA-1 (1, 20 bytes), which
// every system reads, and SHA-256 (2, 32 bytes), which later systems prefer.
class Digest {
 public:
  enum class Kind : std::uint8_t { Sha1 = 1, Sha256 = 2 };

  static std::size_t size(Kind kind) { return kind == Kind::Sha1 ? 20 : 32; }
  static std::vector<std::uint8_t> of(Kind kind, std::span<const std::uint8_t> bytes);
};

}  // namespace codesign
