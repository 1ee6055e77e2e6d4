#include "tools/codesign/MachOReader.h"

#include <algorithm>

#include "tools/codesign/ByteOrder.h"

namespace codesign {

namespace {

constexpr std::uint32_t kMagic64 = 0xfeedfacf;
constexpr std::uint64_t kSegmentCommandSize = 72;
constexpr std::uint64_t kSectionSize = 80;

// Whether [offset, offset + size) lies inside a file of fileSize bytes, without overflowing.
bool fitsIn(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

std::string hex(std::uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value & 0xf]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}

std::string nameAt(std::span<const std::uint8_t> file, std::size_t offset) {
  std::string name;
  for (std::size_t i = 0; i < 16 && file[offset + i] != 0; ++i) name.push_back(static_cast<char>(file[offset + i]));
  return name;
}

// Zero-fill sections take no room in the file, whatever their offset says.
bool occupiesFile(std::uint32_t sectionFlags) {
  std::uint32_t type = sectionFlags & 0xff;
  return type != 0x01 && type != 0x0c && type != 0x12;
}

std::string refusal(std::uint32_t magic) {
  switch (magic) {
    case 0xcafebabe:
    case 0xbebafeca:
    case 0xcafebabf:
    case 0xbfbafeca:
      return "a universal (fat) file: sign each architecture's file before joining them";
    case 0xfeedface:
    case 0xcefaedfe:
      return "a 32-bit Mach-O file: only 64-bit ones are signed";
    case 0xcffaedfe:
      return "a big-endian Mach-O file: only little-endian ones are signed";
    default:
      return "not a Mach-O file";
  }
}

}  // namespace

std::optional<MachOLayout> MachOReader::read(std::span<const std::uint8_t> file, std::string& error) {
  const std::uint64_t size = file.size();
  if (size < 4 || readLittle32(file, 0) != kMagic64) {
    error = size < 4 ? "not a Mach-O file" : refusal(readLittle32(file, 0));
    return std::nullopt;
  }
  if (size < MachOLayout::kHeaderSize) {
    error = "the Mach-O header is cut short (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  MachOLayout layout;
  layout.cpuType = readLittle32(file, 4);
  layout.fileType = readLittle32(file, 12);
  layout.commandCount = readLittle32(file, 16);
  const std::uint64_t commandsSize = readLittle32(file, 20);
  layout.fileSize = size;
  layout.loadCommandsEnd = MachOLayout::kHeaderSize + commandsSize;
  if (!fitsIn(MachOLayout::kHeaderSize, commandsSize, size)) {
    error = "the load commands (" + std::to_string(commandsSize) + " bytes) run past the end of the file";
    return std::nullopt;
  }
  layout.firstContentOffset = size;

  std::uint64_t offset = MachOLayout::kHeaderSize;
  for (std::uint32_t index = 0; index < layout.commandCount; ++index) {
    const std::string where = "load command " + std::to_string(index);
    if (layout.loadCommandsEnd - offset < 8) {
      error = where + " starts past the end of the load commands";
      return std::nullopt;
    }
    const std::uint32_t command = readLittle32(file, offset);
    const std::uint64_t commandSize = readLittle32(file, offset + 4);
    if (commandSize < 8 || commandSize % 8 != 0) {
      error = where + ": size " + std::to_string(commandSize) + " is not a multiple of 8 from 8 up";
      return std::nullopt;
    }
    if (commandSize > layout.loadCommandsEnd - offset) {
      error = where + " runs past the end of the load commands";
      return std::nullopt;
    }
    if (command == MachOLayout::kSegmentCommand) {
      if (commandSize < kSegmentCommandSize) {
        error = where + ": a segment command of " + std::to_string(commandSize) + " bytes";
        return std::nullopt;
      }
      MachOSegment segment;
      segment.name = nameAt(file, offset + 8);
      segment.commandOffset = offset;
      segment.vmAddress = readLittle64(file, offset + 24);
      segment.vmSize = readLittle64(file, offset + 32);
      segment.fileOffset = readLittle64(file, offset + 40);
      segment.fileSize = readLittle64(file, offset + 48);
      const std::uint64_t sections = readLittle32(file, offset + 64);
      const std::string named = "segment " + segment.name;
      if (sections > (commandSize - kSegmentCommandSize) / kSectionSize) {
        error = named + ": its " + std::to_string(sections) + " sections do not fit its load command";
        return std::nullopt;
      }
      if (!fitsIn(segment.fileOffset, segment.fileSize, size)) {
        error = named + ": its contents (" + hex(segment.fileOffset) + ", " + std::to_string(segment.fileSize) +
                " bytes) run past the end of the file";
        return std::nullopt;
      }
      if (segment.fileSize > 0 && segment.fileOffset > 0) {
        layout.firstContentOffset = std::min(layout.firstContentOffset, segment.fileOffset);
      }
      for (std::uint64_t i = 0; i < sections; ++i) {
        const std::uint64_t section = offset + kSegmentCommandSize + i * kSectionSize;
        const std::uint64_t sectionSize = readLittle64(file, section + 40);
        const std::uint64_t sectionOffset = readLittle32(file, section + 48);
        if (sectionSize == 0 || !occupiesFile(readLittle32(file, section + 64))) continue;
        if (!fitsIn(sectionOffset, sectionSize, size)) {
          error = named + ": section " + nameAt(file, section) + " (" + hex(sectionOffset) + ", " +
                  std::to_string(sectionSize) + " bytes) runs past the end of the file";
          return std::nullopt;
        }
        layout.firstContentOffset = std::min(layout.firstContentOffset, sectionOffset);
      }
      layout.segments.push_back(segment);
    } else if (command == MachOLayout::kCodeSignatureCommand) {
      if (commandSize != 16) {
        error = where + ": a code signature command of " + std::to_string(commandSize) + " bytes, not 16";
        return std::nullopt;
      }
      if (layout.signature) {
        error = "two code signature commands";
        return std::nullopt;
      }
      MachOSignatureCommand signature{offset, readLittle32(file, offset + 8), readLittle32(file, offset + 12)};
      if (!fitsIn(signature.dataOffset, signature.dataSize, size)) {
        error = "the code signature (" + hex(signature.dataOffset) + ", " + std::to_string(signature.dataSize) +
                " bytes) runs past the end of the file";
        return std::nullopt;
      }
      layout.signature = signature;
    }
    offset += commandSize;
  }
  if (offset != layout.loadCommandsEnd) {
    error = "the " + std::to_string(layout.commandCount) + " load commands take " +
            std::to_string(offset - MachOLayout::kHeaderSize) + " bytes, the header says " +
            std::to_string(commandsSize);
    return std::nullopt;
  }
  return layout;
}

}  // namespace codesign
