#include "tools/sim/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

namespace fs = std::filesystem;

FrameRecorder::FrameRecorder(fs::path folder, int framesPerSecond)
    : folder_(std::move(folder)), framesPerSecond_(std::max(framesPerSecond, 1)) {}

std::string FrameRecorder::frameName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", index);
  return name;
}

std::optional<std::string> FrameRecorder::prepare() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!fs::is_directory(folder_, ec)) return "cannot make the frames folder " + folder_.string();
  return std::nullopt;
}

std::optional<std::string> FrameRecorder::record(host::Host& host) {
  if (framesWritten_ >= kMaxFrames) return "the run is past " + std::to_string(kMaxFrames) + " frames";
  fs::path file = folder_ / frameName(framesWritten_);
  if (!renderer_.render(host.window(), host.now()) || !renderer_.writePng(file)) {
    return "cannot write the frame " + file.string();
  }
  ++framesWritten_;
  return std::nullopt;
}

std::optional<std::string> FrameRecorder::advance(host::Host& host, double seconds) {
  const double step = 1.0 / framesPerSecond_;
  // A wait of a whole number of frames is not split into one more step by rounding.
  const double steps = std::max(1.0, std::ceil(seconds * framesPerSecond_ - 1e-9));
  if (!(steps <= kMaxFrames - framesWritten_)) {
    return "a wait of " + std::to_string(seconds) + " s would take the run past " + std::to_string(kMaxFrames) +
           " frames";
  }
  double left = seconds;
  for (double i = 0; i < steps; ++i) {
    double duration = i + 1 < steps ? step : left;
    host.advance(duration);
    left -= duration;
    if (auto error = record(host)) return error;
  }
  return std::nullopt;
}

}  // namespace sim
