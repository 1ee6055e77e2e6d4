#include "tools/codesign/CodeSignatureBuilder.h"

#include <algorithm>

#include "tools/codesign/ByteOrder.h"
#include "tools/codesign/Digest.h"

namespace codesign {

namespace {

constexpr std::uint64_t kSuperBlobHeaderSize = 12;
constexpr std::uint64_t kBlobIndexSize = 8;
constexpr std::uint64_t kBlobCount = 3;
constexpr std::uint64_t kCodeDirectoryHeaderSize = 88;
constexpr std::uint64_t kRequirementsSize = 12;
// Slot 1 (Info.plist) and slot 2 (requirements), stored before the page hashes.
constexpr std::uint32_t kSpecialSlots = 2;
constexpr std::uint8_t kPageShift = 12;

std::uint64_t alignedTo4(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t{3}; }

std::uint64_t codeDirectorySize(Digest::Kind kind, std::uint64_t codeLimit, std::string_view identifier) {
  return kCodeDirectoryHeaderSize + identifier.size() + 1 +
         (kSpecialSlots + CodeSignatureBuilder::pageCount(codeLimit)) * Digest::size(kind);
}

std::vector<std::uint8_t> requirements() {
  std::vector<std::uint8_t> blob;
  appendBig32(blob, CodeSignatureBuilder::kRequirementsMagic);
  appendBig32(blob, kRequirementsSize);
  appendBig32(blob, 0);  // no requirement
  return blob;
}

std::vector<std::uint8_t> codeDirectory(Digest::Kind kind, std::span<const std::uint8_t> code, std::string_view identifier,
                                        const ExecutableSegment& executable, std::span<const std::uint8_t> requirementsBlob) {
  const std::uint64_t size = codeDirectorySize(kind, code.size(), identifier);
  const std::uint64_t pages = CodeSignatureBuilder::pageCount(code.size());
  const std::uint64_t hashSize = Digest::size(kind);
  const std::uint64_t hashOffset = kCodeDirectoryHeaderSize + identifier.size() + 1 + kSpecialSlots * hashSize;

  std::vector<std::uint8_t> blob;
  blob.reserve(size);
  appendBig32(blob, CodeSignatureBuilder::kCodeDirectoryMagic);
  appendBig32(blob, static_cast<std::uint32_t>(size));
  appendBig32(blob, CodeSignatureBuilder::kCodeDirectoryVersion);
  appendBig32(blob, CodeSignatureBuilder::kAdhocFlag);
  appendBig32(blob, static_cast<std::uint32_t>(hashOffset));
  appendBig32(blob, static_cast<std::uint32_t>(kCodeDirectoryHeaderSize));  // the identifier
  appendBig32(blob, kSpecialSlots);
  appendBig32(blob, static_cast<std::uint32_t>(pages));
  appendBig32(blob, static_cast<std::uint32_t>(code.size()));  // the code limit
  blob.push_back(static_cast<std::uint8_t>(hashSize));
  blob.push_back(static_cast<std::uint8_t>(kind));
  blob.push_back(0);  // platform
  blob.push_back(kPageShift);
  appendBig32(blob, 0);  // spare
  appendBig32(blob, 0);  // no scatter vector
  appendBig32(blob, 0);  // no team
  appendBig32(blob, 0);  // spare
  appendBig64(blob, 0);  // a 64-bit code limit, only for code limits past 4 GiB
  appendBig64(blob, executable.fileOffset);
  appendBig64(blob, executable.fileSize);
  appendBig64(blob, executable.mainBinary ? 1 : 0);
  blob.insert(blob.end(), identifier.begin(), identifier.end());
  blob.push_back(0);
  // Special slots count down from the page hashes: slot 2 (requirements) first, then slot 1 (none).
  std::vector<std::uint8_t> requirementsHash = Digest::of(kind, requirementsBlob);
  blob.insert(blob.end(), requirementsHash.begin(), requirementsHash.end());
  blob.insert(blob.end(), hashSize, 0);
  for (std::uint64_t page = 0; page < pages; ++page) {
    const std::uint64_t start = page * CodeSignatureBuilder::kPageSize;
    const std::uint64_t length = std::min<std::uint64_t>(CodeSignatureBuilder::kPageSize, code.size() - start);
    std::vector<std::uint8_t> hash = Digest::of(kind, code.subspan(start, length));
    blob.insert(blob.end(), hash.begin(), hash.end());
  }
  return blob;
}

}  // namespace

std::uint64_t CodeSignatureBuilder::sizeFor(std::uint64_t codeLimit, std::string_view identifier) {
  std::uint64_t size = kSuperBlobHeaderSize + kBlobCount * kBlobIndexSize;
  size = alignedTo4(size) + codeDirectorySize(Digest::Kind::Sha1, codeLimit, identifier);
  size = alignedTo4(size) + kRequirementsSize;
  size = alignedTo4(size) + codeDirectorySize(Digest::Kind::Sha256, codeLimit, identifier);
  return size;
}

std::vector<std::uint8_t> CodeSignatureBuilder::build(std::span<const std::uint8_t> code, std::string_view identifier,
                                                      const ExecutableSegment& executable) {
  const std::vector<std::uint8_t> requirementsBlob = requirements();
  const std::vector<std::uint8_t> blobs[kBlobCount] = {
      codeDirectory(Digest::Kind::Sha1, code, identifier, executable, requirementsBlob),
      requirementsBlob,
      codeDirectory(Digest::Kind::Sha256, code, identifier, executable, requirementsBlob),
  };
  const std::uint32_t slots[kBlobCount] = {kCodeDirectorySlot, kRequirementsSlot, kAlternateCodeDirectorySlot};

  std::uint64_t offsets[kBlobCount];
  std::uint64_t end = kSuperBlobHeaderSize + kBlobCount * kBlobIndexSize;
  for (std::uint64_t i = 0; i < kBlobCount; ++i) {
    offsets[i] = alignedTo4(end);
    end = offsets[i] + blobs[i].size();
  }
  std::vector<std::uint8_t> signature;
  signature.reserve(end);
  appendBig32(signature, kSuperBlobMagic);
  appendBig32(signature, static_cast<std::uint32_t>(end));
  appendBig32(signature, kBlobCount);
  for (std::uint64_t i = 0; i < kBlobCount; ++i) {
    appendBig32(signature, slots[i]);
    appendBig32(signature, static_cast<std::uint32_t>(offsets[i]));
  }
  for (std::uint64_t i = 0; i < kBlobCount; ++i) {
    signature.resize(offsets[i], 0);
    signature.insert(signature.end(), blobs[i].begin(), blobs[i].end());
  }
  return signature;
}

}  // namespace codesign
