#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/record/FrameTicks.h"
#include "tools/sim/record/RgbaPicture.h"

namespace sim {

// Encodes an animation in one file format, frame by frame, into bytes held in memory. Frames come
// opaque and at the canvas size given to begin(); their delays are in the format's ticks.
class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;

  // The format's name in messages ("WebP", "GIF").
  virtual const char* formatName() const = 0;
  virtual FrameTicks::Limits timing() const = 0;
  // The widest or tallest canvas the format can hold, in pixels.
  virtual int largestSide() const = 0;

  // Answers an error message when the animation cannot be started.
  virtual std::optional<std::string> begin(int width, int height) = 0;
  virtual std::optional<std::string> addFrame(const RgbaPicture& picture, int ticks) = 0;
  // The whole file, after the last frame.
  virtual std::optional<std::string> finish(std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace sim
