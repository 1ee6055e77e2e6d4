/*
 * Encodes an animation in memory with libwebp. begin checks the settings and creates the encoder,
 * addFrame hands it pictures in playing order, and finish closes the timeline and copies the file
 * out. The three share the encoder and a running timestamp: addFrame and finish refuse to work
 * until begin has made the encoder, which lives until the destructor.
 */
#include "tools/sim/record/WebpWriter.h"

#include <climits>

namespace sim {

WebpWriter::WebpWriter(bool lossless) : lossless_(lossless) {}

WebpWriter::~WebpWriter() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
}

std::string WebpWriter::encoderError(const char* what) const {
  const char* detail = encoder_ ? WebPAnimEncoderGetError(encoder_) : nullptr;
  std::string message = std::string("the WebP encoder cannot ") + what;
  if (detail && *detail) message += std::string(": ") + detail;
  return message;
}

std::optional<std::string> WebpWriter::begin(int width, int height) {
  if (!WebPConfigInit(&config_)) return "the WebP encoder does not match its library version";
  if (lossless_) {
    // Effort 6 of 9: smaller files than the default at a fraction of the slowest's time.
    if (!WebPConfigLosslessPreset(&config_, 6)) return "the WebP encoder refuses its lossless settings";
  } else {
    config_.quality = kLossyQuality;
  }
  if (!WebPValidateConfig(&config_)) return "the WebP encoder refuses its settings";

  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return "the WebP encoder does not match its library version";
  // Zero repeats the animation without end.
  options.anim_params.loop_count = 0;
  options.anim_params.bgcolor = 0xff000000;
  if (!lossless_) {
    // A lossy frame that stores only what changed leaves the previous frames' compression errors around
    // it; they pile up into faint ghosts of moving text. A whole frame at least every fifth clears them.
    options.kmin = 3;
    // The encoder wants kmin to be at least kmax / 2 + 1, here 5 / 2 + 1 = 3, so the two values
    // must be changed together.
    options.kmax = 5;
  }
  encoder_ = WebPAnimEncoderNew(width, height, &options);
  if (!encoder_) return "the WebP encoder cannot start an animation of " + std::to_string(width) + "x" +
                        std::to_string(height) + " pixels";
  width_ = width;
  height_ = height;
  return std::nullopt;
}

std::optional<std::string> WebpWriter::addFrame(const RgbaPicture& picture, int ticks) {
  if (!encoder_) return "the WebP animation was not started";
  if (picture.width != width_ || picture.height != height_) return "a frame is not the size of the WebP canvas";
  // The sum is made in long long, so it cannot wrap before the comparison; the encoder takes its
  // timestamps as int.
  if (timestamp_ + ticks > INT_MAX) return "the WebP animation is longer than its timestamps can count";
  WebPPicture frame;
  if (!WebPPictureInit(&frame)) return "the WebP encoder does not match its library version";
  frame.use_argb = 1;
  frame.width = width_;
  frame.height = height_;
  bool imported = WebPPictureImportRGBA(&frame, picture.pixels.data(), width_ * 4);
  bool added = imported && WebPAnimEncoderAdd(encoder_, &frame, static_cast<int>(timestamp_), &config_);
  // Freed before the results are checked, so both error returns below release the pixels too.
  WebPPictureFree(&frame);
  if (!imported) return "out of memory for a WebP frame";
  if (!added) return encoderError("add a frame");
  // Moves on only after the frame was accepted. The encoder gets start times, not durations.
  timestamp_ += ticks;
  return std::nullopt;
}

std::optional<std::string> WebpWriter::finish(std::vector<std::uint8_t>& bytes) {
  if (!encoder_) return "the WebP animation was not started";
  // The end of the last frame.
  if (!WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(timestamp_), nullptr)) {
    return encoderError("end the animation");
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder_, &data)) return encoderError("assemble the file");
  // Copied because WebPDataClear frees the library's buffer.
  bytes.assign(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return std::nullopt;
}

}  // namespace sim
