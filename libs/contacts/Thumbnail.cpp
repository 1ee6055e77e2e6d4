/*
 * Scales an encoded photo down to thumbnail size, or passes its bytes through when it already
 * fits. make recognises the format, decodes, gets the target size from scaledSize and, if that
 * differs, has scaled redraw the pixels with cairo before encoding them again. An empty vector
 * from scaled or from an encoder stands for failure, which make turns into a reason.
 */
#include "libs/contacts/Thumbnail.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/Image.h"
#include "ui/ImageDecoding.h"
#include "ui/ImageEncoding.h"

namespace contacts {

namespace {

struct SurfaceDestroyer {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroyer {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;
using Context = std::unique_ptr<cairo_t, ContextDestroyer>;

// Premultiplied ARGB32 pixels (cairo's own layout) drawn at the new size with cairo's box-filtered
// downscaling; the edges are padded so that they do not fade.
std::vector<std::uint32_t> scaled(ui::DecodedPixels& source, int width, int height) {
  // The surface borrows the pixels without copying them, so source has to outlive it. The row
  // length is 4 bytes per pixel.
  Surface from(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(source.pixels.data()),
                                                   CAIRO_FORMAT_ARGB32, source.width, source.height,
                                                   source.width * 4));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Surface to(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32,
                                                 width, height, width * 4));
  Context context(cairo_create(to.get()));
  // The scale has to be set before the source, because cairo fixes a pattern to the coordinates in
  // force when it is set.
  cairo_scale(context.get(), static_cast<double>(width) / source.width, static_cast<double>(height) / source.height);
  cairo_set_source_surface(context.get(), from.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(context.get()), CAIRO_EXTEND_PAD);
  // Replaces the target pixels instead of blending with them, so transparency is carried over as
  // it is.
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(context.get());
  cairo_surface_flush(to.get());
  // A cairo context keeps its first error, so one check at the end covers the drawing calls above.
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return {};
  return pixels;
}

}  // namespace

std::pair<int, int> Thumbnail::scaledSize(int width, int height, int maxSide) {
  int longer = std::max(width, height);
  if (longer <= maxSide) return {width, height};
  double factor = static_cast<double>(maxSide) / longer;
  // With a maxSide of 320, 4000 by 3000 becomes 320 by 240. For 5000 by 4 the short side rounds to
  // 0 and is raised to 1.
  auto side = [factor](int length) { return std::max(1, static_cast<int>(std::lround(length * factor))); };
  return {side(width), side(height)};
}

std::optional<std::vector<std::uint8_t>> Thumbnail::make(std::span<const std::uint8_t> photo, std::string& error) {
  ui::ImageFormat format = ui::imageFormatOf(photo);
  if (format == ui::ImageFormat::Unknown) {
    error = "the photo is neither PNG nor JPEG";
    return std::nullopt;
  }
  std::optional<ui::DecodedPixels> decoded = ui::decodeImage(photo);
  if (!decoded) {
    error = "the photo does not decode, or is larger than " + std::to_string(ui::Image::kMaxSide) +
            " pixels a side or " + std::to_string(ui::Image::kMaxPixels / 1024 / 1024) + " M pixels in all";
    return std::nullopt;
  }
  auto [width, height] = scaledSize(decoded->width, decoded->height, kMaxSide);
  // Returning the original bytes spares a small JPEG a second lossy encoding.
  if (width == decoded->width && height == decoded->height) return std::vector<std::uint8_t>(photo.begin(), photo.end());

  ui::ImagePtr image = ui::Image::fromPixels(width, height, scaled(*decoded, width, height), "data");
  std::vector<std::uint8_t> bytes;
  // A missing image leaves bytes empty, so the next check catches it together with a failed
  // encoding.
  if (image) bytes = format == ui::ImageFormat::Png ? ui::encodePng(*image) : ui::encodeJpeg(*image, kJpegQuality);
  if (bytes.empty()) {
    error = "the photo cannot be scaled";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace contacts
