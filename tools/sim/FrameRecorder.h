#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/Host.h"
#include "render/Renderer.h"

namespace sim {

// Writes the host's screen as numbered pictures into a folder (frame-00000.png, frame-00001.png ...),
// one renderer for the whole run.
class FrameRecorder {
 public:
  // A run writes at most this many frames.
  static constexpr int kMaxFrames = 100'000;

  FrameRecorder(std::filesystem::path folder, int framesPerSecond);

  // Makes the folder; answers an error message when it cannot be made.
  std::optional<std::string> prepare();
  // Draws the next frame; answers an error message when the file cannot be written.
  std::optional<std::string> record(host::Host& host);
  // Advances the clock by `seconds` in steps of one frame (the last step may be shorter), drawing a
  // frame after each step; a wait of no time still draws one.
  std::optional<std::string> advance(host::Host& host, double seconds);

  int framesPerSecond() const { return framesPerSecond_; }
  int framesWritten() const { return framesWritten_; }
  const std::filesystem::path& folder() const { return folder_; }
  static std::string frameName(int index);

 private:
  std::filesystem::path folder_;
  int framesPerSecond_;
  int framesWritten_ = 0;
  render::Renderer renderer_;
};

}  // namespace sim
