#pragma once

#include "ui/Image.h"

#include <cstdint>
#include <vector>

// Encoders for tools and tests; the platform itself writes no image. Empty on failure.
namespace ui {

// RGBA PNG, alpha kept.
std::vector<std::uint8_t> encodePng(const Image& image);
// Baseline JPEG at quality 1 to 100; the pixels are flattened onto black (premultiplied colour as is).
std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality);

}  // namespace ui
