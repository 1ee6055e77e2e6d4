#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/record/RgbaPicture.h"

namespace sim {

// A picture as indexes into a palette of at most 256 opaque colours, and perhaps one transparent entry.
struct IndexedPicture {
  struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
  };
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indexes;
  std::vector<Colour> palette;
  // The entry of the pixels that were fully transparent, if there were any.
  std::optional<int> transparentIndex;
};

// Makes a palette for a picture and maps its pixels to it with dithering (libimagequant). Pixels are
// either opaque or fully transparent; the transparent ones all get one entry of their own.
class PaletteQuantizer {
 public:
  static std::optional<std::string> quantize(const RgbaPicture& picture, IndexedPicture& indexed);
};

}  // namespace sim
