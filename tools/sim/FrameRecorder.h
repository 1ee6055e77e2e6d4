#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "render/Renderer.h"
#include "tools/sim/record/FrameSink.h"

namespace sim {

// Draws the host's screen through a run and hands each picture to its sinks: one frame after each
// command, shown for one frame interval (1/FPS s) so that a step that takes no virtual time can be
// seen, and during a wait one frame every 1/FPS s of virtual time, shown for exactly the time it covers
// (the last may be shorter), so that a wait of S seconds lasts S seconds when played.
class FrameRecorder {
 public:
  // A run draws at most this many frames.
  static constexpr int kMaxFrames = 100'000;

  explicit FrameRecorder(int framesPerSecond);

  // The sinks get every frame in the order they were added; they must outlive the recorder's use.
  void addSink(FrameSink& sink);

  // Draws a frame after a command; answers an error message when a sink cannot keep it.
  std::optional<std::string> record(host::Host& host);
  // Advances the clock by `seconds` in steps of one frame, drawing a frame after each step; a wait of
  // no time is drawn as a command.
  std::optional<std::string> advance(host::Host& host, double seconds);

  int framesPerSecond() const { return framesPerSecond_; }
  int framesDrawn() const { return framesDrawn_; }

 private:
  std::optional<std::string> draw(host::Host& host, double shownFor);

  int framesPerSecond_;
  int framesDrawn_ = 0;
  std::vector<FrameSink*> sinks_;
  render::Renderer renderer_;
};

}  // namespace sim
