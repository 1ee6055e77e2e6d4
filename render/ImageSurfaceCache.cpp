/*
 * Wraps image pixels in cairo surfaces without copying them and keeps one surface per image
 * address, along with the smaller copies made from it. Each entry holds a weak pointer, which
 * tells a live image from a stale address. Dropping an entry goes through forget, which destroys
 * the smaller copies together with the surface they are keyed by.
 */
#include "render/ImageSurfaceCache.h"

#include <algorithm>

namespace render {

namespace {

bool isOpaque(const ui::Image& image) {
  return std::all_of(image.pixels().begin(), image.pixels().end(),
                     [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
}

// The surface borrows the image's pixels, so it must not be drawn from once the image is gone.
cairo_surface_t* wrap(const ui::Image& image) {
  cairo_format_t format = isOpaque(image) ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  // Cairo only reads these pixels: the surface is used as a source, never drawn into.
  auto* data = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(image.pixels().data()));
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(data, format, image.width(), image.height(), image.strideBytes());
  // Cairo reports a failure through the status of a non-null surface.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

ImageSurfaceCache::~ImageSurfaceCache() {
  for (auto& [key, entry] : entries_) forget(entry.surface);
}

void ImageSurfaceCache::forget(cairo_surface_t* surface) {
  if (auto found = shrunk_.find(surface); found != shrunk_.end()) {
    for (const Shrunk& shrunk : found->second) cairo_surface_destroy(shrunk.surface);
    shrunk_.erase(found);
  }
  cairo_surface_destroy(surface);
}

cairo_surface_t* ImageSurfaceCache::shrunkFor(cairo_surface_t* surface, int width, int height,
                                              const std::function<cairo_surface_t*()>& shrink) {
  // This refers into shrunk_ while shrink runs, so shrink must not make the cache forget this
  // surface.
  std::vector<Shrunk>& sizes = shrunk_[surface];
  for (const Shrunk& shrunk : sizes) {
    if (shrunk.width == width && shrunk.height == height) return shrunk.surface;
  }
  cairo_surface_t* made = shrink();
  // A failed shrink is not kept, so the next request for this size tries again.
  if (made) sizes.push_back({width, height, made});
  return made;
}

cairo_surface_t* ImageSurfaceCache::surfaceFor(const ui::ImagePtr& image) {
  if (!image || image->width() <= 0 || image->height() <= 0) return nullptr;
  // Rows must be laid out as cairo expects: 10 pixels of 4 bytes need a stride of 40.
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image->width()) != image->strideBytes()) return nullptr;
  auto found = entries_.find(image.get());
  if (found != entries_.end()) {
    if (found->second.image.lock() == image) return found->second.surface;
    // An image freed and another made at the same address.
    forget(found->second.surface);
    entries_.erase(found);
  }
  cairo_surface_t* surface = wrap(*image);
  if (!surface) return nullptr;
  entries_.emplace(image.get(), Entry{image, surface});
  return surface;
}

void ImageSurfaceCache::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.image.expired()) {
      ++it;
      continue;
    }
    forget(it->second.surface);
    it = entries_.erase(it);
  }
}

}  // namespace render
