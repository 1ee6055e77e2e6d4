#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sim/record/FrameSink.h"

namespace sim {

// Frames as numbered pictures in a folder: frame-00000.png, frame-00001.png ...
class PngFrameFolder final : public FrameSink {
 public:
  explicit PngFrameFolder(std::filesystem::path folder);

  // Makes the folder and removes the frames already in it (files named frame-DIGITS.png, nothing
  // else); answers an error message when it cannot.
  std::optional<std::string> prepare();
  // frame-00042.png and the like.
  static bool isFrameName(std::string_view name);
  std::optional<std::string> addFrame(const Frame& frame) override;

  int framesWritten() const { return framesWritten_; }
  const std::filesystem::path& folder() const { return folder_; }
  static std::string frameName(int index);

 private:
  std::filesystem::path folder_;
  int framesWritten_ = 0;
};

}  // namespace sim
