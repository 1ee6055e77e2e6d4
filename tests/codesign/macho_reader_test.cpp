#include "tools/codesign/MachOReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/MachOFixture.h"

namespace {

using codesign::MachOLayout;
using codesign::MachOReader;
using codesign_test::MachOFixture;

void put32(std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(MachOReader, ReadsTheSegmentsTheSignatureAndTheRoomForLoadCommands) {
  MachOFixture fixture;
  fixture.signatureSize = 0x40;
  std::vector<std::uint8_t> bytes = fixture.bytes();
  std::string error;
  std::optional<MachOLayout> layout = MachOReader::read(bytes, error);
  ASSERT_TRUE(layout) << error;
  EXPECT_EQ(layout->fileSize, bytes.size());
  EXPECT_EQ(layout->loadCommandsEnd, MachOFixture::kSignatureCommand + 16);
  EXPECT_EQ(layout->firstContentOffset, fixture.codeOffset);
  ASSERT_EQ(layout->segments.size(), 2u);
  EXPECT_EQ(layout->segments[1].name, "__LINKEDIT");
  EXPECT_EQ(layout->segments[1].commandOffset, MachOFixture::kLinkeditCommand);
  EXPECT_EQ(layout->segments[1].fileOffset, fixture.textSize);
  EXPECT_EQ(layout->segments[1].fileOffset + layout->segments[1].fileSize, bytes.size());
  ASSERT_TRUE(layout->signature);
  EXPECT_EQ(layout->signature->commandOffset, MachOFixture::kSignatureCommand);
  EXPECT_EQ(layout->signature->dataOffset % 16, 0u);
  EXPECT_EQ(layout->signature->dataOffset + layout->signature->dataSize, bytes.size());
}

// Each file the signer must refuse, and the reason given.
struct Refusal {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> change;
  const char* reason;
};

TEST(MachOReader, RefusesWhatIsNotOneWholeSixtyFourBitMachOFile) {
  const std::uint64_t sizes = 20, commands = 16, text = MachOFixture::kTextCommand;
  const std::uint64_t linkedit = MachOFixture::kLinkeditCommand, signature = MachOFixture::kSignatureCommand;
  const Refusal refusals[] = {
      {"an empty file", [](auto& b) { b.clear(); }, "not a Mach-O file"},
      {"an ELF file", [](auto& b) { b[0] = 0x7f, b[1] = 'E', b[2] = 'L', b[3] = 'F'; }, "not a Mach-O file"},
      {"a universal file", [](auto& b) { put32(b, 0, 0xbebafeca); }, "a universal (fat) file"},
      {"a 32-bit file", [](auto& b) { put32(b, 0, 0xfeedface); }, "a 32-bit Mach-O file"},
      {"a big-endian file", [](auto& b) { put32(b, 0, 0xcffaedfe); }, "a big-endian Mach-O file"},
      {"a cut header", [](auto& b) { b.resize(24); }, "the Mach-O header is cut short (24 bytes)"},
      {"load commands past the end", [&](auto& b) { put32(b, sizes, 0x100000); }, "run past the end of the file"},
      {"one command more than there are", [&](auto& b) { put32(b, commands, 4); },
       "load command 3 starts past the end of the load commands"},
      {"one command less than there are", [&](auto& b) { put32(b, commands, 2); },
       "the 2 load commands take 224 bytes, the header says 240"},
      {"a command of no size", [&](auto& b) { put32(b, text + 4, 0); }, "load command 0: size 0 is not a multiple of 8"},
      {"a command of an odd size", [&](auto& b) { put32(b, text + 4, 154); }, "load command 0: size 154"},
      {"a command past the others", [&](auto& b) { put32(b, linkedit + 4, 0x200); },
       "load command 1 runs past the end of the load commands"},
      {"more sections than the command holds", [&](auto& b) { put32(b, text + 64, 2); },
       "segment __TEXT: its 2 sections do not fit its load command"},
      {"a segment past the end", [&](auto& b) { put32(b, linkedit + 48, 0x10000); },
       "segment __LINKEDIT: its contents (0x3000, 65536 bytes) run past the end of the file"},
      {"a section past the end", [&](auto& b) { put32(b, MachOFixture::kTextSection + 48, 0x10000); },
       "segment __TEXT: section __text (0x10000, 11264 bytes) runs past the end of the file"},
      {"a signature past the end", [&](auto& b) { put32(b, signature + 12, 0x41); },
       "the code signature (0x3130, 65 bytes) runs past the end of the file"},
  };
  for (const Refusal& refusal : refusals) {
    MachOFixture fixture;
    fixture.signatureSize = 0x40;
    std::vector<std::uint8_t> bytes = fixture.bytes();
    refusal.change(bytes);
    std::string error;
    EXPECT_FALSE(MachOReader::read(bytes, error)) << refusal.what;
    EXPECT_THAT(error, testing::HasSubstr(refusal.reason)) << refusal.what;
  }
}

}  // namespace
