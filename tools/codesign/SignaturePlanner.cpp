#include "tools/codesign/SignaturePlanner.h"

#include <algorithm>
#include <limits>

namespace codesign {

namespace {

std::uint64_t alignedUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// The page size the loader maps segments with: 16 KiB on arm64, 4 KiB elsewhere.
std::uint64_t segmentPageSize(std::uint32_t cpuType) { return cpuType == MachOLayout::kArm64 ? 0x4000 : 0x1000; }

}  // namespace

std::optional<SignaturePlan> SignaturePlanner::plan(const MachOLayout& layout, std::string_view identifier,
                                                    std::string& error) {
  const MachOSegment* linkedit = layout.segment("__LINKEDIT");
  const MachOSegment* text = layout.segment("__TEXT");
  if (!linkedit || !text) {
    error = std::string("no ") + (text ? "__LINKEDIT" : "__TEXT") + " segment";
    return std::nullopt;
  }
  for (const MachOSegment& segment : layout.segments) {
    if (&segment != linkedit && segment.fileSize > 0 && segment.fileOffset >= linkedit->fileOffset) {
      error = "segment " + segment.name + " follows __LINKEDIT in the file, which must come last";
      return std::nullopt;
    }
  }
  const std::uint64_t linkeditEnd = linkedit->fileOffset + linkedit->fileSize;
  if (linkeditEnd != layout.fileSize) {
    error = "__LINKEDIT ends at " + std::to_string(linkeditEnd) + ", not at the end of the file (" +
            std::to_string(layout.fileSize) + ")";
    return std::nullopt;
  }

  SignaturePlan plan;
  plan.linkeditCommandOffset = linkedit->commandOffset;
  plan.executable = {text->fileOffset, text->fileSize, layout.fileType == MachOLayout::kExecutable};
  std::uint64_t unsignedEnd = layout.fileSize;
  if (layout.signature) {
    const MachOSignatureCommand& present = *layout.signature;
    if (std::uint64_t{present.dataOffset} + present.dataSize != layout.fileSize ||
        present.dataOffset < linkedit->fileOffset) {
      error = "the code signature present is not the end of __LINKEDIT and of the file";
      return std::nullopt;
    }
    plan.commandOffset = present.commandOffset;
    unsignedEnd = present.dataOffset;
  } else {
    if (layout.firstContentOffset < layout.loadCommandsEnd + kCommandSize) {
      error = "no room for a code signature command: the load commands end at " +
              std::to_string(layout.loadCommandsEnd) + " and the contents start at " +
              std::to_string(layout.firstContentOffset) + " (link with more header padding)";
      return std::nullopt;
    }
    plan.addsCommand = true;
    plan.commandOffset = layout.loadCommandsEnd;
  }
  plan.codeLimit = alignedUp(unsignedEnd, kSignatureAlignment);
  plan.signatureSize = CodeSignatureBuilder::sizeFor(plan.codeLimit, identifier);
  if (plan.codeLimit + plan.signatureSize > std::numeric_limits<std::uint32_t>::max()) {
    error = "the signed file would pass 4 GiB";
    return std::nullopt;
  }
  plan.linkeditFileSize = plan.codeLimit + plan.signatureSize - linkedit->fileOffset;
  plan.linkeditVmSize =
      std::max(linkedit->vmSize, alignedUp(plan.linkeditFileSize, segmentPageSize(layout.cpuType)));
  return plan;
}

}  // namespace codesign
