// Bytes through the signer's Mach-O reader and, when they read as a Mach-O file, through the whole
// signing: the layout planned, the load commands patched, every page hashed.
#include <cstdint>
#include <span>
#include <string>

#include "tools/codesign/AdhocSigner.h"
#include "tools/codesign/MachOReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  if (!codesign::MachOReader::read(bytes, error)) return 0;
  std::optional<codesign::AdhocSigner::Signed> result = codesign::AdhocSigner::sign(bytes, "fuzz", error);
  // A signed file reads again, and signing it once more changes nothing.
  if (result) {
    std::optional<codesign::AdhocSigner::Signed> again = codesign::AdhocSigner::sign(result->bytes, "fuzz", error);
    if (!again || again->bytes != result->bytes) __builtin_trap();
  }
  return 0;
}
