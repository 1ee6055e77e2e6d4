#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codesign {

// Signs a 64-bit Mach-O file ad hoc: its bytes in, the signed bytes out. A signature already present
// (the linker's) is replaced; without one, a LC_CODE_SIGNATURE is added in the header's padding.
// __LINKEDIT grows to hold the signature, which ends the file.
class AdhocSigner {
 public:
  struct Signed {
    std::vector<std::uint8_t> bytes;
    std::uint64_t signatureOffset = 0;
    std::uint64_t signatureSize = 0;
    std::uint64_t pages = 0;
  };

  static std::optional<Signed> sign(std::span<const std::uint8_t> file, std::string_view identifier, std::string& error);
};

}  // namespace codesign
