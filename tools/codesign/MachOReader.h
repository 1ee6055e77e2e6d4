#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/codesign/MachOLayout.h"

namespace codesign {

// Reads the header and load commands of a 64-bit little-endian Mach-O file, checking that every
// command, segment, section and the code signature lie inside the file. Other files (universal ones,
// 32-bit or big-endian Mach-O, anything else) are refused with a reason.
class MachOReader {
 public:
  static std::optional<MachOLayout> read(std::span<const std::uint8_t> file, std::string& error);
};

}  // namespace codesign
