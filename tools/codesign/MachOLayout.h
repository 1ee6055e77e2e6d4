#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace codesign {

// What signing needs of a 64-bit little-endian Mach-O file: where its load commands end, where the
// first contents after them begin, its segments and its code signature command. Offsets are from the
// start of the file.
struct MachOSegment {
  std::string name;
  std::uint64_t commandOffset = 0;
  std::uint64_t vmAddress = 0;
  std::uint64_t vmSize = 0;
  std::uint64_t fileOffset = 0;
  std::uint64_t fileSize = 0;
};

struct MachOSignatureCommand {
  std::uint64_t commandOffset = 0;
  std::uint32_t dataOffset = 0;
  std::uint32_t dataSize = 0;
};

struct MachOLayout {
  static constexpr std::uint32_t kExecutable = 2;  // MH_EXECUTE
  static constexpr std::uint32_t kArm64 = 0x0100000c;
  static constexpr std::uint64_t kHeaderSize = 32;
  static constexpr std::uint32_t kSegmentCommand = 0x19;        // LC_SEGMENT_64
  static constexpr std::uint32_t kCodeSignatureCommand = 0x1d;  // LC_CODE_SIGNATURE

  std::uint32_t cpuType = 0;
  std::uint32_t fileType = 0;
  std::uint32_t commandCount = 0;
  std::uint64_t fileSize = 0;
  // The end of the load commands, and the lowest offset of anything stored after them (a section's or a
  // segment's contents): the room between the two takes another load command.
  std::uint64_t loadCommandsEnd = 0;
  std::uint64_t firstContentOffset = 0;
  std::vector<MachOSegment> segments;
  std::optional<MachOSignatureCommand> signature;

  const MachOSegment* segment(const std::string& name) const {
    for (const MachOSegment& each : segments) {
      if (each.name == name) return &each;
    }
    return nullptr;
  }
};

}  // namespace codesign
