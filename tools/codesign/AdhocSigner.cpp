#include "tools/codesign/AdhocSigner.h"

#include <algorithm>
#include <stdexcept>

#include "tools/codesign/ByteOrder.h"
#include "tools/codesign/CodeSignatureBuilder.h"
#include "tools/codesign/MachOReader.h"
#include "tools/codesign/SignaturePlanner.h"

namespace codesign {

namespace {

// The load commands as the plan has them: the signature command's offset and size, and __LINKEDIT's.
void applyToLoadCommands(std::span<std::uint8_t> bytes, const SignaturePlan& plan) {
  if (plan.addsCommand) {
    writeLittle32(bytes, 16, readLittle32(bytes, 16) + 1);
    writeLittle32(bytes, 20, readLittle32(bytes, 20) + static_cast<std::uint32_t>(SignaturePlanner::kCommandSize));
    writeLittle32(bytes, plan.commandOffset, MachOLayout::kCodeSignatureCommand);
    writeLittle32(bytes, plan.commandOffset + 4, static_cast<std::uint32_t>(SignaturePlanner::kCommandSize));
  }
  writeLittle32(bytes, plan.commandOffset + 8, static_cast<std::uint32_t>(plan.codeLimit));
  writeLittle32(bytes, plan.commandOffset + 12, static_cast<std::uint32_t>(plan.signatureSize));
  writeLittle64(bytes, plan.linkeditCommandOffset + 32, plan.linkeditVmSize);
  writeLittle64(bytes, plan.linkeditCommandOffset + 48, plan.linkeditFileSize);
}

}  // namespace

std::optional<AdhocSigner::Signed> AdhocSigner::sign(std::span<const std::uint8_t> file, std::string_view identifier,
                                                     std::string& error) {
  std::optional<MachOLayout> layout = MachOReader::read(file, error);
  if (!layout) return std::nullopt;
  std::optional<SignaturePlan> plan = SignaturePlanner::plan(*layout, identifier, error);
  if (!plan) return std::nullopt;

  // The bytes before the old signature (or all of them), zeros up to the aligned code limit.
  const std::uint64_t kept = layout->signature ? layout->signature->dataOffset : layout->fileSize;
  Signed result;
  result.bytes.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(kept, plan->codeLimit)));
  result.bytes.resize(plan->codeLimit, 0);
  applyToLoadCommands(result.bytes, *plan);

  std::vector<std::uint8_t> signature = CodeSignatureBuilder::build(result.bytes, identifier, plan->executable);
  if (signature.size() != plan->signatureSize) {
    throw std::logic_error("the signature's size differs from the planned one");
  }
  result.bytes.insert(result.bytes.end(), signature.begin(), signature.end());
  result.signatureOffset = plan->codeLimit;
  result.signatureSize = signature.size();
  result.pages = CodeSignatureBuilder::pageCount(plan->codeLimit);
  return result;
}

}  // namespace codesign
