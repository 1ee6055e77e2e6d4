/*
 * Passes each picture to the sinks while counting towards a fixed limit, and cuts waits into steps
 * of one frame interval. waitSteps() only plans: the count grows in add(), once per picture drawn.
 */
#include "tools/sim/record/FrameRecorder.h"

#include <algorithm>
#include <cmath>

#include "tools/sim/support/Interruption.h"

namespace sim {

// At least 1, because the rate is used as a divisor.
FrameRecorder::FrameRecorder(int framesPerSecond) : framesPerSecond_(std::max(framesPerSecond, 1)) {}

void FrameRecorder::addSink(FrameSink& sink) { sinks_.push_back(&sink); }

std::optional<std::string> FrameRecorder::add(cairo_surface_t* picture, double time, double shownFor) {
  if (Interruption::signal()) return Interruption::message();
  if (framesDrawn_ >= kMaxFrames) return "the run is past " + std::to_string(kMaxFrames) + " frames";
  if (!picture) return "cannot draw the screen";
  ++framesDrawn_;
  Frame frame{picture, time, shownFor};
  for (FrameSink* sink : sinks_) {
    // The first sink to fail ends the call: later sinks miss the frame, though it is already
    // counted.
    if (auto error = sink->addFrame(frame)) return error;
  }
  return std::nullopt;
}

std::optional<std::string> FrameRecorder::waitSteps(double seconds, std::vector<double>& steps) const {
  steps.clear();
  const double step = 1.0 / framesPerSecond_;
  // A wait of a whole number of frames is not split into one more step by rounding.
  const double count = std::max(1.0, std::ceil(seconds * framesPerSecond_ - 1e-9));
  // Checked before the loop, so an enormous wait is refused without filling the list.
  if (auto error = roomFor(count, seconds)) return error;
  double left = seconds;
  for (double i = 0; i < count; ++i) {
    // The last step takes what is left: 0.05 s at 30 frames a second gives 0.0333 and 0.0167.
    double duration = i + 1 < count ? step : left;
    steps.push_back(duration);
    left -= duration;
  }
  return std::nullopt;
}

std::optional<std::string> FrameRecorder::roomFor(double count, double seconds) const {
  if (count <= kMaxFrames - framesDrawn_) return std::nullopt;
  return "a wait of " + std::to_string(seconds) + " s would take the run past " + std::to_string(kMaxFrames) +
         " frames";
}

}  // namespace sim
