#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace contacts {

// A card's photo made into the address book's thumbnail: scaled down, aspect kept, so that its longer
// side is at most kMaxSide pixels, and encoded in the photo's own format (PNG or JPEG).
class Thumbnail {
 public:
  static constexpr int kMaxSide = 320;
  static constexpr int kJpegQuality = 90;

  // (width, height) with the longer side at most maxSide, rounded, each side at least 1; smaller sizes stay.
  static std::pair<int, int> scaledSize(int width, int height, int maxSide);

  // The photo's own bytes when it is small enough, else the scaled picture. Nothing, with a reason,
  // when the bytes are not a PNG or JPEG that decodes within the image limits.
  static std::optional<std::vector<std::uint8_t>> make(std::span<const std::uint8_t> photo, std::string& error);
};

}  // namespace contacts
