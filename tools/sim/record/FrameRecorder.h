#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/record/FrameSink.h"

namespace sim {

// Hands the pictures of a run to its sinks, with how long each shows: one frame after each command,
// shown for one frame interval (1/FPS s) so that a step that takes no virtual time can be seen, and
// during a wait one frame every 1/FPS s of virtual time, shown for exactly the time it covers (the last
// may be shorter), so that a wait of S seconds lasts S seconds when played. Whoever moves the clock
// draws the pictures; waitSteps() says how a wait is cut.
class FrameRecorder {
 public:
  // A run draws at most this many frames.
  static constexpr int kMaxFrames = 100'000;

  explicit FrameRecorder(int framesPerSecond);

  // The sinks get every frame in the order they were added; they must outlive the recorder's use.
  void addSink(FrameSink& sink);

  // A picture drawn at virtual time `time`, shown for `shownFor` seconds (one frame interval after a
  // command). Answers an error message when a sink cannot keep it, the run is past kMaxFrames, or a
  // signal asks the run to stop.
  std::optional<std::string> add(cairo_surface_t* picture, double time, double shownFor);
  std::optional<std::string> addAfterCommand(cairo_surface_t* picture, double time) {
    return add(picture, time, 1.0 / framesPerSecond_);
  }
  // The steps a wait of `seconds` (more than 0) is cut into, each followed by a frame; an error message
  // when they would take the run past kMaxFrames.
  std::optional<std::string> waitSteps(double seconds, std::vector<double>& steps) const;
  // An error message when `count` more frames, those of a wait of `seconds`, would take the run past
  // kMaxFrames.
  std::optional<std::string> roomFor(double count, double seconds) const;

  int framesPerSecond() const { return framesPerSecond_; }
  int framesDrawn() const { return framesDrawn_; }

 private:
  int framesPerSecond_;
  int framesDrawn_ = 0;
  std::vector<FrameSink*> sinks_;
};

}  // namespace sim
