/*
 * Owns a cairo bitmap and its context from construction to destruction, and copies the pixels out
 * on request, so that an image does not depend on later drawing.
 */
#include "tools/device/Canvas.h"

#include <cstring>
#include <vector>

namespace device {

Canvas::Canvas(int widthPixels, int heightPixels, double scale)
    : width_(widthPixels),
      height_(heightPixels),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPixels, heightPixels)),
      context_(cairo_create(surface_)) {
  cairo_scale(context_, scale, scale);
}

Canvas::~Canvas() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

ui::ImagePtr Canvas::image() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  // cairo gives no data for a surface it could not create, so the answer is then null.
  if (!data) return nullptr;
  auto rowWords = static_cast<std::size_t>(width_);
  std::vector<std::uint32_t> pixels(rowWords * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    // Rows are copied one by one because cairo may pad them: the source advances by stride, the
    // target by exactly width_ pixels.
    std::memcpy(pixels.data() + rowWords * static_cast<std::size_t>(y), data + static_cast<std::ptrdiff_t>(y) * stride,
                rowWords * 4);
  }
  return ui::Image::fromPixels(width_, height_, std::move(pixels), "data");
}

}  // namespace device
