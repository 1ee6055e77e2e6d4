#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace codesign {

// The segment whose pages hold the code (__TEXT), as a CodeDirectory names it.
struct ExecutableSegment {
  std::uint64_t fileOffset = 0;
  std::uint64_t fileSize = 0;
  bool mainBinary = false;
};

// An ad-hoc code signature: a SuperBlob holding a CodeDirectory of SHA-1 page hashes in slot 0 (the only
// kind that the oldest systems read), an empty requirements set in slot 2 and a CodeDirectory of SHA-256
// page hashes as the alternate (slot 0x1000) that later systems prefer. Both CodeDirectories hash every
// 4 KiB page below the code limit (the last page up to the limit), and the requirements set in their
// special slot 2; the Info.plist slot 1 stays zero, as a library has none.
class CodeSignatureBuilder {
 public:
  static constexpr std::uint32_t kPageSize = 4096;
  static constexpr std::uint32_t kSuperBlobMagic = 0xfade0cc0;
  static constexpr std::uint32_t kCodeDirectoryMagic = 0xfade0c02;
  static constexpr std::uint32_t kRequirementsMagic = 0xfade0c01;
  static constexpr std::uint32_t kCodeDirectoryVersion = 0x20400;
  static constexpr std::uint32_t kAdhocFlag = 0x2;
  static constexpr std::uint32_t kCodeDirectorySlot = 0;
  static constexpr std::uint32_t kRequirementsSlot = 2;
  static constexpr std::uint32_t kAlternateCodeDirectorySlot = 0x1000;

  static std::uint64_t pageCount(std::uint64_t codeLimit) { return (codeLimit + kPageSize - 1) / kPageSize; }
  // The size of the signature of a file whose code limit is codeLimit, known before the file is hashed.
  static std::uint64_t sizeFor(std::uint64_t codeLimit, std::string_view identifier);
  // The signature of the file's bytes up to the code limit, code.size().
  static std::vector<std::uint8_t> build(std::span<const std::uint8_t> code, std::string_view identifier,
                                         const ExecutableSegment& executable);
};

}  // namespace codesign
