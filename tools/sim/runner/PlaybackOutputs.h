#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// How the pictures a playback writes are made: the same options for `run` and `test`.
struct PictureOptions {
  // Frames a second for numbered frames and recordings.
  int fps = 30;
  // A recording's size as a part of the device's pixels, and whether its WebP is lossless.
  double recordScale = 0.5;
  bool recordLossless = false;
  // The report's pictures as a part of the device's pixels.
  double reportScale = 0.5;
};

// What one playback writes besides its events, each when asked for.
struct PlaybackOutputs {
  PictureOptions pictures;
  // Numbered frames into this folder.
  std::optional<std::filesystem::path> framesDir;
  // An animated recording into this .webp or .gif file.
  std::optional<std::filesystem::path> recordFile;
  // A report page, index.html, and its pictures into this folder.
  std::optional<std::filesystem::path> reportDir;
  // The link from the report page back to a `test` report's index, relative to the page.
  std::optional<std::string> indexPage;
};

}  // namespace sim
