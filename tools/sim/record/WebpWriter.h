#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

#include "tools/sim/record/AnimationWriter.h"

namespace sim {

// Animated WebP through libwebp's animation encoder, which stores each frame as the part that changed.
// Lossy at quality 90, or lossless. Delays are in milliseconds.
class WebpWriter final : public AnimationWriter {
 public:
  static constexpr float kLossyQuality = 90;

  explicit WebpWriter(bool lossless);
  ~WebpWriter() override;
  WebpWriter(const WebpWriter&) = delete;
  WebpWriter& operator=(const WebpWriter&) = delete;

  const char* formatName() const override { return "WebP"; }
  // Chromium and Firefox show frames of 10 ms or less for 100 ms.
  FrameTicks::Limits timing() const override { return {0.001, 11, (1 << 24) - 1}; }
  int largestSide() const override { return WEBP_MAX_DIMENSION; }

  std::optional<std::string> begin(int width, int height) override;
  std::optional<std::string> addFrame(const RgbaPicture& picture, int ticks) override;
  std::optional<std::string> finish(std::vector<std::uint8_t>& bytes) override;

 private:
  std::string encoderError(const char* what) const;

  bool lossless_;
  WebPConfig config_;
  WebPAnimEncoder* encoder_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // The start of the next frame, in milliseconds.
  long long timestamp_ = 0;
};

}  // namespace sim
