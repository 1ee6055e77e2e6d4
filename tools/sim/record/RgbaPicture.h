#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// A picture as 8-bit R, G, B, A bytes, rows packed without padding.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool operator==(const RgbaPicture&) const = default;
};

}  // namespace sim
