/*
 * Builds the image of a small dylib in memory from the fixture's sizes. The end of the file is
 * worked out first, because the put helpers write at absolute offsets into a vector that already
 * has its full size. The pattern is laid down next, from codeOffset on, and the header and load
 * commands then go into the zeroed bytes before it, so codeOffset must lie past the last command.
 */
#include "support/MachOFixture.h"

namespace codesign_test {

namespace {

// Little-endian whatever the machine: 0xfeedfacf is stored as cf fa ed fe.
void put32(std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put64(std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint64_t value) {
  put32(bytes, offset, static_cast<std::uint32_t>(value));
  put32(bytes, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

void putName(std::vector<std::uint8_t>& bytes, std::uint64_t offset, const char* name) {
  for (int i = 0; name[i] != 0; ++i) bytes[offset + i] = static_cast<std::uint8_t>(name[i]);
}

void putSegment(std::vector<std::uint8_t>& bytes, std::uint64_t offset, const char* name, std::uint64_t fileOffset,
                std::uint64_t fileSize, std::uint32_t sections) {
  put32(bytes, offset, 0x19);
  // A segment command is 72 bytes and a section header 80, so __TEXT with its one section gives
  // 152.
  put32(bytes, offset + 4, 72 + 80 * sections);
  putName(bytes, offset + 8, name);
  put64(bytes, offset + 24, fileOffset);  // mapped where it lies in the file
  put64(bytes, offset + 32, fileSize);
  put64(bytes, offset + 40, fileOffset);
  put64(bytes, offset + 48, fileSize);
  put32(bytes, offset + 64, sections);
}

}  // namespace

std::vector<std::uint8_t> MachOFixture::bytes() const {
  const std::uint64_t unsignedEnd = textSize + linkeditSize;
  // Rounds up to 16: the default sizes end at 0x3123, which gives 0x3130.
  const std::uint64_t signatureOffset = (unsignedEnd + 15) / 16 * 16;
  const std::uint64_t end = signatureSize ? signatureOffset + signatureSize : unsignedEnd;
  std::vector<std::uint8_t> bytes(end);
  // i * 7 alone repeats in each 4096-byte page; adding the page number makes the same offset
  // differ from one page to the next.
  for (std::uint64_t i = codeOffset; i < end; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  // Overwrites the pattern past __LINKEDIT's own bytes: zeros up to the aligned offset, then the
  // placeholder. Without a signature the range is empty.
  for (std::uint64_t i = unsignedEnd; i < end; ++i) bytes[i] = signatureSize && i >= signatureOffset ? 0xEE : 0;

  const std::uint32_t commands = signatureSize ? 3 : 2;
  put32(bytes, 0, 0xfeedfacf);
  put32(bytes, 4, cpuType);
  put32(bytes, 12, 6);  // a dylib
  put32(bytes, 16, commands);
  put32(bytes, 20, static_cast<std::uint32_t>(kSignatureCommand - kTextCommand + (signatureSize ? 16 : 0)));
  putSegment(bytes, kTextCommand, "__TEXT", 0, textSize, 1);
  putName(bytes, kTextSection, "__text");
  putName(bytes, kTextSection + 16, "__TEXT");
  put64(bytes, kTextSection + 32, codeOffset);
  put64(bytes, kTextSection + 40, textSize - codeOffset);
  put32(bytes, kTextSection + 48, static_cast<std::uint32_t>(codeOffset));
  put32(bytes, kTextSection + 64, 0x80000400);  // instructions
  // The segment runs to the end of the file, so it takes in the alignment padding and the
  // signature too.
  putSegment(bytes, kLinkeditCommand, "__LINKEDIT", textSize, end - textSize, 0);
  if (signatureSize) {
    put32(bytes, kSignatureCommand, 0x1d);
    put32(bytes, kSignatureCommand + 4, 16);
    put32(bytes, kSignatureCommand + 8, static_cast<std::uint32_t>(signatureOffset));
    put32(bytes, kSignatureCommand + 12, signatureSize);
  }
  return bytes;
}

}  // namespace codesign_test
