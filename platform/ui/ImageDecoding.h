#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// PNG and JPEG decoding into premultiplied native-endian ARGB32 pixels. Sizes beyond Image's limits are
// refused after reading the header and before the pixels are allocated. Damaged data, truncation included,
// gives nothing. inspectImage checks a stream's structure without decoding it, for images decoded later.
// A JPEG in grey, in colour or in the inks of print (CMYK or YCCK, as image editors write them) decodes
// to the same RGB pixels.
namespace ui {

struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// Sniffed from the signature.
ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes);

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// The format and size of PNG or JPEG bytes after a walk of their structure, without decompressing: a
// PNG's IHDR and chunks by their lengths up to IEND with image data among them, the CRC of each critical
// chunk (IHDR, PLTE, IDAT, IEND) matching; a JPEG's segments from SOI through a frame header to the first
// scan, and an EOI after it. Nothing for unknown formats, sizes beyond Image's limits and truncated or
// misshapen streams. A PNG damaged in its header, palette or image data fails its CRC; an optional chunk
// (text, physical size) whose CRC fails is passed over, as libpng drops it with a warning. Damage inside a
// JPEG's entropy-coded data passes.
std::optional<ImageHeader> inspectImage(std::span<const std::uint8_t> bytes);

std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes);
std::optional<DecodedPixels> decodePng(std::span<const std::uint8_t> bytes);
std::optional<DecodedPixels> decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace ui
