#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An immutable bitmap. Pixels are premultiplied ARGB in native-endian 32-bit words, row after row with a
// stride of width * 4 bytes: the layout of cairo's CAIRO_FORMAT_ARGB32, so a renderer can wrap the pixels
// without copying them.
//
// Images made from PNG or JPEG bytes keep the bytes and decode them the first time their pixels are
// asked for; making one only checks the stream's structure and size. A stream whose compressed data
// turns out damaged then gives transparent pixels. Images drawn by code are drawn the same way, the first
// time their pixels are asked for.
namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;
using EncodedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// Draws an image's premultiplied pixels, width * height of them.
using ImageDrawing = std::function<std::vector<std::uint32_t>()>;

class Image {
 public:
  // Largest accepted side and pixel count; larger images are refused before any pixel is allocated.
  static constexpr int kMaxSide = 4096;
  static constexpr std::int64_t kMaxPixels = std::int64_t{16} * 1024 * 1024;
  // Image files larger than this are not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

  // A PNG or JPEG file of the device's file system. Null when the file is missing or is not a sound
  // image of an accepted size. Loading an unchanged file again returns the same image; while the device's
  // layers stay the same, the file found first is kept to until it changes or vanishes; a change made
  // during the run loop's current turn is seen from the next turn on.
  static ImagePtr imageWithContentsOfFile(std::string_view devicePath);
  // PNG or JPEG bytes (copied); null when they are not a sound image of an accepted size.
  static ImagePtr imageWithData(std::span<const std::uint8_t> bytes);
  // The same for bytes held elsewhere too, which the image shares rather than copies.
  static ImagePtr imageWithData(EncodedBytes bytes);
  // An image of the given premultiplied pixels; null for a size out of bounds or a pixel count that does
  // not match.
  static ImagePtr fromPixels(int width, int height, std::vector<std::uint32_t> argbPremultiplied, std::string source);
  // An image whose pixels `draw` gives the first time they are asked for (transparent ones when it gives
  // another count); null for a size out of bounds.
  static ImagePtr drawnWhenShown(int width, int height, ImageDrawing draw, std::string source);

  static bool isAcceptableSize(std::int64_t width, std::int64_t height);

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int strideBytes() const { return width_ * 4; }
  // Decodes (or draws) on the first call; the pixels stay until the image is destroyed.
  const std::vector<std::uint32_t>& pixels() const;
  // 0 outside the image.
  std::uint32_t pixelAt(int x, int y) const;
  // 0 outside the image.
  std::uint8_t alphaAt(int x, int y) const;
  // The device path the image was loaded from, or "data".
  const std::string& source() const { return source_; }
  // Pixels a point: 2 for a file named NAME@2x.EXT, 1 for any other (an image made from data too).
  double scale() const;

 private:
  // Only the factories above make images; public so that make_shared can, putting an image and its
  // reference count in one allocation.
  struct MadeByFactory {
    explicit MadeByFactory() = default;
  };

 public:
  Image(MadeByFactory, int width, int height, std::vector<std::uint32_t> pixels, EncodedBytes encoded,
        std::string source)
      : width_(width),
        height_(height),
        pixels_(std::move(pixels)),
        encoded_(std::move(encoded)),
        source_(std::move(source)) {}
  Image(MadeByFactory, int width, int height, ImageDrawing drawing, std::string source)
      : width_(width), height_(height), drawing_(std::move(drawing)), source_(std::move(source)) {}

 private:
  // Checks the bytes' structure and keeps them for a later decode.
  static ImagePtr fromEncoded(EncodedBytes bytes, std::string source);
  void decode() const;

  int width_;
  int height_;
  mutable std::once_flag decoded_;
  mutable std::vector<std::uint32_t> pixels_;
  // Let go once decoded; null for images made from pixels or drawn.
  mutable EncodedBytes encoded_;
  // Let go once drawn; empty for the others.
  mutable ImageDrawing drawing_;
  std::string source_;
};

}  // namespace ui
