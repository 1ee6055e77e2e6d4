/*
 * Stores each frame as its own PNG file, numbered from zero in the order of arrival. prepare must
 * run before the first addFrame, since it makes the folder and would delete frames already
 * written. Both answer an error message, or nothing on success.
 */
#include "tools/sim/record/PngFrameFolder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/sim/support/PngEncoding.h"

namespace sim {

namespace fs = std::filesystem;

PngFrameFolder::PngFrameFolder(fs::path folder) : folder_(std::move(folder)) {}

std::string PngFrameFolder::frameName(int index) {
  char name[32];
  // The width pads but does not cut: 7 gives frame-00007.png and 100000 gives frame-100000.png.
  std::snprintf(name, sizeof name, "frame-%05d.png", index);
  return name;
}

bool PngFrameFolder::isFrameName(std::string_view name) {
  constexpr std::string_view kPrefix = "frame-";
  constexpr std::string_view kSuffix = ".png";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  // The prefix and suffix cannot overlap, so the length is never negative; frame-.png leaves no
  // digits and is refused below.
  std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> PngFrameFolder::prepare() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!fs::is_directory(folder_, ec)) return "cannot make the frames folder " + folder_.string();
  // A longer run's frames left in the folder would be joined with this run's by a video tool.
  std::vector<fs::path> old;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.is_regular_file(ec) && isFrameName(entry.path().filename().string())) old.push_back(entry.path());
  }
  if (ec) return "cannot read the frames folder " + folder_.string() + ": " + ec.message();
  // Deleted only after the listing ends, because changing a folder during iteration may upset the
  // iterator.
  for (const fs::path& file : old) {
    if (!fs::remove(file, ec)) return "cannot remove the old frame " + file.string() + ": " + ec.message();
  }
  return std::nullopt;
}

std::optional<std::string> PngFrameFolder::addFrame(const Frame& frame) {
  fs::path file = folder_ / frameName(framesWritten_);
  if (!frame.picture || writePng(frame.picture, file)) return "cannot write the frame " + file.string();
  // Counted only after a successful write, so the numbers have no gaps.
  ++framesWritten_;
  return std::nullopt;
}

}  // namespace sim
