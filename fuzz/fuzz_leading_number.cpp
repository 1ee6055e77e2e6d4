// Any bytes through the extension's reading of a leading number, which must neither fail nor read
// otherwise than the stand-in platform's strings.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/LeadingNumber.h"
#include "foundation/TextNumbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tk::TextView view(text.data(), text.size());
  const double shared = tk::leadingDouble(view);
  const double platform = foundation::textDoubleValue(text);
  if (shared != platform || std::signbit(shared) != std::signbit(platform)) std::abort();
  if (tk::leadingInt64(view) != foundation::textIntegerValue(text)) std::abort();
  if (tk::leadingInt32(view) != foundation::textIntValue(text)) std::abort();
  return 0;
}
