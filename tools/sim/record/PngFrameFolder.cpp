#include "tools/sim/record/PngFrameFolder.h"

#include <cstdio>

namespace sim {

namespace fs = std::filesystem;

PngFrameFolder::PngFrameFolder(fs::path folder) : folder_(std::move(folder)) {}

std::string PngFrameFolder::frameName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", index);
  return name;
}

std::optional<std::string> PngFrameFolder::prepare() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!fs::is_directory(folder_, ec)) return "cannot make the frames folder " + folder_.string();
  return std::nullopt;
}

std::optional<std::string> PngFrameFolder::addFrame(const Frame& frame) {
  fs::path file = folder_ / frameName(framesWritten_);
  if (!frame.picture || cairo_surface_write_to_png(frame.picture, file.c_str()) != CAIRO_STATUS_SUCCESS) {
    return "cannot write the frame " + file.string();
  }
  ++framesWritten_;
  return std::nullopt;
}

}  // namespace sim
