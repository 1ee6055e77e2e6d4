// Scenario text through the parser.
#include <cstdint>
#include <string_view>

#include "tools/sim/ScenarioParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = sim::ScenarioParser::parse(text);
  if (result.error) (void)sim::ScenarioParser::format("fuzz", *result.error);
  return 0;
}
