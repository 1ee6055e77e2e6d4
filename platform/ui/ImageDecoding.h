#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// PNG and JPEG decoding into premultiplied native-endian ARGB32 pixels. Sizes beyond Image's limits are
// refused after reading the header and before the pixels are allocated. Damaged data, truncation included,
// gives nothing.
namespace ui {

struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// Sniffed from the signature.
ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes);

std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes);
std::optional<DecodedPixels> decodePng(std::span<const std::uint8_t> bytes);
std::optional<DecodedPixels> decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace ui
