#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ui/View.h"

namespace docs {

// The avatar palette as a picture for the settings reference: one square per "contactcolor" entry,
// drawn by the renderer with the extension's own palette at full opacity, the entry's number on it in
// white as initials are drawn. Entry 23 draws its colour from the random source, seeded here so that
// the picture repeats.
class AvatarSwatches {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kEntries = 24;
  static constexpr double kSide = 60;
  static constexpr double kGap = 12;

  // The view tree of the picture.
  static ui::ViewPtr makeView(std::uint64_t seed);
  // The square of an entry, in points from the picture's top left.
  static foundation::Rect swatchFrame(int entry);
  // Renders the picture at twice its size in points; an error message when it cannot be written.
  static std::optional<std::string> writePng(const std::filesystem::path& path, std::uint64_t seed);
};

}  // namespace docs
