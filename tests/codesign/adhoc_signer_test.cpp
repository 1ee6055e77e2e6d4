#include "tools/codesign/AdhocSigner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "support/MachOFixture.h"
#include "tools/codesign/MachOReader.h"

namespace {

using codesign::AdhocSigner;
using codesign::MachOLayout;
using codesign::MachOReader;
using codesign_test::MachOFixture;

std::uint32_t big32(const std::vector<std::uint8_t>& bytes, std::uint64_t offset) {
  return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
         std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

std::vector<std::uint8_t> sha(const EVP_MD* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EVP_Digest(data, size, digest.data(), &length, type, nullptr);
  digest.resize(length);
  return digest;
}

AdhocSigner::Signed signOrFail(const std::vector<std::uint8_t>& bytes) {
  std::string error;
  std::optional<AdhocSigner::Signed> result = AdhocSigner::sign(bytes, "com.orlendt.tapdeck", error);
  if (!result) ADD_FAILURE() << error;
  return result.value_or(AdhocSigner::Signed{});
}

// The fixtures: linked with a placeholder signature or without one, code limits on a page boundary and
// past it.
std::vector<MachOFixture> fixtures() {
  std::vector<MachOFixture> all;
  for (std::uint32_t placeholder : {0u, 0x40u}) {
    for (std::uint64_t linkedit : {0x1000u, 0x1010u, 0x123u}) {
      MachOFixture fixture;
      fixture.linkeditSize = linkedit;
      fixture.signatureSize = placeholder;
      all.push_back(fixture);
    }
  }
  return all;
}

std::string describe(const MachOFixture& fixture) {
  return (fixture.signatureSize ? "signed, " : "unsigned, ") + std::to_string(fixture.linkeditSize) + " bytes of __LINKEDIT";
}

TEST(AdhocSigner, EndsTheFileAndLinkeditWithTheSignatureAndHashesEveryPageUpToIt) {
  for (const MachOFixture& fixture : fixtures()) {
    const std::vector<std::uint8_t> input = fixture.bytes();
    const AdhocSigner::Signed result = signOrFail(input);
    const std::vector<std::uint8_t>& out = result.bytes;
    std::string error;
    std::optional<MachOLayout> layout = MachOReader::read(out, error);
    ASSERT_TRUE(layout) << describe(fixture) << ": " << error;
    ASSERT_TRUE(layout->signature) << describe(fixture);
    const std::uint64_t limit = layout->signature->dataOffset;
    EXPECT_EQ(limit, (fixture.textSize + fixture.linkeditSize + 15) / 16 * 16) << describe(fixture);
    EXPECT_EQ(limit + layout->signature->dataSize, out.size()) << describe(fixture);
    const codesign::MachOSegment* linkedit = layout->segment("__LINKEDIT");
    EXPECT_EQ(linkedit->fileOffset + linkedit->fileSize, out.size()) << describe(fixture);
    EXPECT_EQ(linkedit->vmSize % 0x4000, 0u) << describe(fixture);

    // Slot 0: the SHA-1 CodeDirectory, one hash per page, the last page only up to the code limit.
    const std::uint64_t directory = limit + big32(out, limit + 16);
    ASSERT_EQ(big32(out, limit + 12), 0u) << describe(fixture);
    const std::uint64_t pages = (limit + 4095) / 4096;
    EXPECT_EQ(big32(out, directory + 28), pages) << describe(fixture);
    EXPECT_EQ(big32(out, directory + 32), limit) << describe(fixture);
    const std::uint64_t hashes = directory + big32(out, directory + 16);
    const std::uint64_t last = (pages - 1) * 4096;
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + hashes + (pages - 1) * 20, out.begin() + hashes + pages * 20),
              sha(EVP_sha1(), out.data() + last, limit - last))
        << describe(fixture);
  }
}

TEST(AdhocSigner, ChangesNothingBelowTheSignatureButTheLoadCommandsItNeeds) {
  for (const MachOFixture& fixture : fixtures()) {
    const std::vector<std::uint8_t> input = fixture.bytes();
    const std::vector<std::uint8_t> out = signOrFail(input).bytes;
    // The header's sizes, the added command, __LINKEDIT's vmsize and filesize, the signature command.
    const std::pair<std::uint64_t, std::uint64_t> patched[] = {
        {16, 24},
        {MachOFixture::kLinkeditCommand + 32, MachOFixture::kLinkeditCommand + 40},
        {MachOFixture::kLinkeditCommand + 48, MachOFixture::kLinkeditCommand + 56},
        {MachOFixture::kSignatureCommand, MachOFixture::kSignatureCommand + 16},
    };
    const std::uint64_t kept = std::min<std::uint64_t>(input.size(), fixture.textSize + fixture.linkeditSize);
    for (std::uint64_t i = 0; i < kept; ++i) {
      bool mayChange = false;
      for (auto [from, to] : patched) mayChange = mayChange || (i >= from && i < to);
      if (!mayChange && input[i] != out[i]) {
        ADD_FAILURE() << describe(fixture) << ": byte " << i << " changed";
        break;
      }
    }
  }
}

TEST(AdhocSigner, SigningAgainGivesTheSameFile) {
  for (const MachOFixture& fixture : fixtures()) {
    const std::vector<std::uint8_t> once = signOrFail(fixture.bytes()).bytes;
    EXPECT_EQ(signOrFail(once).bytes, once) << describe(fixture);
  }
}

TEST(AdhocSigner, RefusesAFileItCannotRead) {
  std::vector<std::uint8_t> fat = MachOFixture{}.bytes();
  fat[0] = 0xca, fat[1] = 0xfe, fat[2] = 0xba, fat[3] = 0xbe;
  std::string error;
  EXPECT_FALSE(AdhocSigner::sign(fat, "x", error));
  EXPECT_THAT(error, testing::HasSubstr("universal"));
}

}  // namespace
