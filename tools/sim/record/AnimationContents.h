#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// What an animated WebP or GIF file holds, read back from its bytes: the frames a viewer shows and
// their total time. Nothing for bytes that are neither.
struct AnimationContents {
  int frames = 0;
  double seconds = 0;

  static std::optional<AnimationContents> read(const std::vector<std::uint8_t>& bytes);
};

}  // namespace sim
