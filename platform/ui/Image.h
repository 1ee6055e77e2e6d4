#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An immutable decoded bitmap. Pixels are premultiplied ARGB in native-endian 32-bit words, row after
// row with a stride of width * 4 bytes: the layout of cairo's CAIRO_FORMAT_ARGB32, so a renderer can
// wrap the pixels without copying them.
namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

class Image {
 public:
  // Largest accepted side and pixel count; larger images are refused before any pixel is allocated.
  static constexpr int kMaxSide = 4096;
  static constexpr std::int64_t kMaxPixels = std::int64_t{16} * 1024 * 1024;
  // Image files larger than this are not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

  // Decodes a PNG or JPEG file of the device's file system. Null when the file is missing or does not
  // decode. Loading an unchanged file again returns the image already decoded.
  static ImagePtr imageWithContentsOfFile(std::string_view devicePath);
  // Decodes PNG or JPEG bytes; null when they do not decode.
  static ImagePtr imageWithData(std::span<const std::uint8_t> bytes);
  // An image of the given premultiplied pixels; null for a size out of bounds or a pixel count that does
  // not match.
  static ImagePtr fromPixels(int width, int height, std::vector<std::uint32_t> argbPremultiplied, std::string source);

  static bool isAcceptableSize(std::int64_t width, std::int64_t height);

  int width() const { return width_; }
  int height() const { return height_; }
  int strideBytes() const { return width_ * 4; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // 0 outside the image.
  std::uint32_t pixelAt(int x, int y) const;
  // 0 outside the image.
  std::uint8_t alphaAt(int x, int y) const;
  // The device path the image was loaded from, or "data".
  const std::string& source() const { return source_; }

 private:
  Image(int width, int height, std::vector<std::uint32_t> pixels, std::string source)
      : width_(width), height_(height), pixels_(std::move(pixels)), source_(std::move(source)) {}

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::string source_;
};

}  // namespace ui
