#include "tools/sim/support/NumberText.h"

#include <array>
#include <charconv>

namespace sim {

std::string numberText(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

}  // namespace sim
