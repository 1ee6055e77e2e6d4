// Image bytes through the decoder.
#include <cstdint>
#include <span>

#include "ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::ImagePtr image = ui::Image::imageWithData(std::span<const std::uint8_t>(data, size));
  // Reads the last pixel, (15, 15) in a 16 by 16 picture; the width test avoids x = -1.
  if (image && image->width() > 0) (void)image->alphaAt(image->width() - 1, image->height() - 1);
  return 0;
}
