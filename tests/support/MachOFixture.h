#pragma once

#include <cstdint>
#include <vector>

namespace codesign_test {

// A small 64-bit Mach-O dylib written for the signer's tests: the header, a __TEXT segment with one
// __text section, a __LINKEDIT segment and, when signatureSize is not 0, a LC_CODE_SIGNATURE whose
// placeholder bytes (0xEE) end the file at a 16-byte aligned offset. Every other byte has a pattern,
// so that a hash over the wrong range differs.
struct MachOFixture {
  static constexpr std::uint64_t kTextCommand = 32;
  static constexpr std::uint64_t kTextSection = kTextCommand + 72;
  static constexpr std::uint64_t kLinkeditCommand = kTextSection + 80;
  static constexpr std::uint64_t kSignatureCommand = kLinkeditCommand + 72;

  std::uint32_t cpuType = 0x0100000c;  // arm64
  std::uint64_t textSize = 0x3000;     // the header and the code, a whole number of pages
  std::uint64_t codeOffset = 0x400;    // where __text starts: the room for load commands ends there
  std::uint64_t linkeditSize = 0x123;  // __LINKEDIT's bytes before the signature
  std::uint32_t signatureSize = 0;

  std::vector<std::uint8_t> bytes() const;
};

}  // namespace codesign_test
