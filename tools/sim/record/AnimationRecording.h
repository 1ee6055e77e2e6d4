#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/record/AnimationWriter.h"
#include "tools/sim/record/FrameSink.h"
#include "tools/sim/record/FrameTicks.h"
#include "tools/sim/record/RgbaPicture.h"

namespace sim {

// Frames made into one animated picture, in the format its file name asks for (.webp or .gif).
//
// The canvas is the first frame's size times the scale; a later frame of another shape (the device
// turned or changed) is fitted inside it on black. A frame identical to the one before is not stored
// again: its time goes to the one before. Frame delays follow the frames' shownFor seconds, rounded to
// the format's clock without the errors adding up (see FrameTicks).
class AnimationRecording final : public FrameSink {
 public:
  struct Options {
    // The canvas in pixels for each pixel of the first frame: more than 0, at most 1.
    double scale = 0.5;
    // WebP only: lossless instead of lossy at quality 90.
    bool lossless = false;
  };

  // A recording for a file named `file` (nothing is written to it here). Answers null with a message
  // when its extension names no format this writes, or the options are out of range.
  static std::unique_ptr<AnimationRecording> create(const std::filesystem::path& file, const Options& options,
                                                    std::string& error);
  ~AnimationRecording() override;
  AnimationRecording(const AnimationRecording&) = delete;
  AnimationRecording& operator=(const AnimationRecording&) = delete;

  std::optional<std::string> addFrame(const Frame& frame) override;
  // Stores the last frame and answers the whole file; an error when there was no frame.
  std::optional<std::string> finish(std::vector<std::uint8_t>& bytes);

  // Frames given to addFrame() so far.
  int framesAdded() const { return framesAdded_; }
  // Frames stored in the file so far, and their total time.
  int framesStored() const { return framesStored_; }
  double secondsStored() const { return static_cast<double>(ticks_.stored()) * ticks_.limits().tickSeconds; }
  const char* formatName() const { return writer_->formatName(); }

 private:
  AnimationRecording(std::unique_ptr<AnimationWriter> writer, Options options);

  std::optional<std::string> makeCanvas(cairo_surface_t* picture);
  // Draws the picture onto the canvas and reads the canvas into `into`.
  void fit(cairo_surface_t* picture, RgbaPicture& into);
  std::optional<std::string> storePending(bool last);

  std::unique_ptr<AnimationWriter> writer_;
  Options options_;
  FrameTicks ticks_;
  int firstWidth_ = 0;
  int firstHeight_ = 0;
  cairo_surface_t* canvas_ = nullptr;
  // The frame waiting for its end: stored when a different one comes, or at the finish.
  RgbaPicture pending_;
  bool hasPending_ = false;
  RgbaPicture next_;
  // Seconds from the start of the first frame to the end of the pending one.
  double pendingEnd_ = 0;
  int framesAdded_ = 0;
  int framesStored_ = 0;
  bool finished_ = false;
};

}  // namespace sim
