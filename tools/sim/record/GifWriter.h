#pragma once

#include <gif_lib.h>

#include "tools/sim/record/AnimationWriter.h"
#include "tools/sim/record/PaletteQuantizer.h"

namespace sim {

// Animated GIF through giflib. Each frame after the first stores only the rectangle around the pixels
// that changed, with a palette of its own made for them (PaletteQuantizer, dithered); pixels that did
// not change inside it are transparent, so the previous frame shows through. Still parts of the screen
// keep their colours and dithering from frame to frame instead of flickering, and frames stay small.
// Delays are in hundredths of a second.
class GifWriter final : public AnimationWriter {
 public:
  GifWriter() = default;
  ~GifWriter() override;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  const char* formatName() const override { return "GIF"; }
  // Browsers show frames of 1/100 s or less for 1/10 s.
  FrameTicks::Limits timing() const override { return {0.01, 2, 65535}; }
  int largestSide() const override { return 65535; }

  std::optional<std::string> begin(int width, int height) override;
  std::optional<std::string> addFrame(const RgbaPicture& picture, int ticks) override;
  std::optional<std::string> finish(std::vector<std::uint8_t>& bytes) override;

 private:
  struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  static int write(GifFileType* gif, const GifByteType* data, int length);
  std::string gifError(const char* what) const;
  // The smallest rectangle holding every pixel that differs from the previous frame (all of it for the
  // first); empty when none does.
  Box changedBox(const RgbaPicture& picture) const;
  // The box's pixels, those that did not change made transparent.
  RgbaPicture changedPixels(const RgbaPicture& picture, const Box& box) const;
  std::optional<std::string> putImage(const Box& box, const IndexedPicture& image, int ticks);

  GifFileType* gif_ = nullptr;
  std::vector<std::uint8_t> bytes_;
  RgbaPicture previous_;
};

}  // namespace sim
