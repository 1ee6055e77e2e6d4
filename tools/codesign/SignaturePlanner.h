#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/codesign/CodeSignatureBuilder.h"
#include "tools/codesign/MachOLayout.h"

namespace codesign {

// Where a new signature goes and what of the load commands changes for it. The signature is the last
// thing in the file and in __LINKEDIT, at a 16-byte aligned offset that is also the code limit: all
// bytes before it are hashed, the patched load commands among them.
struct SignaturePlan {
  bool addsCommand = false;          // no LC_CODE_SIGNATURE yet: one goes after the last load command
  std::uint64_t commandOffset = 0;   // of the LC_CODE_SIGNATURE, present or added
  std::uint64_t linkeditCommandOffset = 0;
  std::uint64_t codeLimit = 0;       // the signature's offset
  std::uint64_t signatureSize = 0;
  std::uint64_t linkeditFileSize = 0;
  std::uint64_t linkeditVmSize = 0;
  ExecutableSegment executable;
};

class SignaturePlanner {
 public:
  static constexpr std::uint64_t kSignatureAlignment = 16;
  static constexpr std::uint64_t kCommandSize = 16;

  // A signature replaces the one at the end of the file, or follows the file's end when there is none;
  // nothing, with a reason, when the file's layout leaves no place for it.
  static std::optional<SignaturePlan> plan(const MachOLayout& layout, std::string_view identifier, std::string& error);
};

}  // namespace codesign
