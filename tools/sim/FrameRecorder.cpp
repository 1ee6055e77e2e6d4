/*
 * Turns the progress of the virtual clock into counted frames. Both record and advance go through
 * draw, which renders the window once and offers that picture to the sinks in turn, stopping at
 * the first error. An interruption or the frame limit ends a run the same way, as an error
 * message.
 */
#include "tools/sim/FrameRecorder.h"

#include <algorithm>
#include <cmath>

#include "tools/sim/Interruption.h"

namespace sim {

FrameRecorder::FrameRecorder(int framesPerSecond) : framesPerSecond_(std::max(framesPerSecond, 1)) {}

void FrameRecorder::addSink(FrameSink& sink) { sinks_.push_back(&sink); }

std::optional<std::string> FrameRecorder::draw(host::Host& host, double shownFor) {
  if (Interruption::signal()) return Interruption::message();
  if (framesDrawn_ >= kMaxFrames) return "the run is past " + std::to_string(kMaxFrames) + " frames";
  if (!renderer_.render(host.window(), host.now())) return "cannot draw the screen";
  ++framesDrawn_;
  Frame frame{renderer_.surface(), host.now(), shownFor};
  for (FrameSink* sink : sinks_) {
    if (auto error = sink->addFrame(frame)) return error;
  }
  return std::nullopt;
}

std::optional<std::string> FrameRecorder::record(host::Host& host) {
  return draw(host, 1.0 / framesPerSecond_);
}

std::optional<std::string> FrameRecorder::advance(host::Host& host, double seconds) {
  // Written as a negation so that NaN takes this path along with zero and negative waits.
  if (!(seconds > 0)) {
    host.advance(seconds);
    return record(host);
  }
  const double step = 1.0 / framesPerSecond_;
  // A wait of a whole number of frames is not split into one more step by rounding.
  const double steps = std::max(1.0, std::ceil(seconds * framesPerSecond_ - 1e-9));
  // Checked before the clock moves, so a wait that is too long draws nothing. The step count stays
  // a double, so a huge or infinite wait fails here instead of overflowing an int.
  if (!(steps <= kMaxFrames - framesDrawn_)) {
    return "a wait of " + std::to_string(seconds) + " s would take the run past " + std::to_string(kMaxFrames) +
           " frames";
  }
  // At 10 frames a second a wait of 0.25 s has 3 steps: 0.1, 0.1 and the 0.05 that is left.
  const double start = host.now();
  for (double i = 0; i < steps; ++i) {
    // The last step ends where the whole wait does, on the clock's own ticks.
    double duration = i + 1 < steps ? step : seconds - (host.now() - start);
    host.advance(duration);
    if (auto error = draw(host, duration)) return error;
  }
  return std::nullopt;
}

}  // namespace sim
