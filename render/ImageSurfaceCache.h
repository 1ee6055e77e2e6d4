#pragma once

#include <cairo.h>

#include <memory>
#include <unordered_map>

#include "ui/Image.h"

namespace render {

// Cairo surfaces over the pixels of toolkit images, made without copying and kept per image for as long
// as the image lives. An image whose pixels are all opaque is wrapped as RGB24, which lets cairo copy it
// instead of blending it.
class ImageSurfaceCache {
 public:
  ImageSurfaceCache() = default;
  ImageSurfaceCache(const ImageSurfaceCache&) = delete;
  ImageSurfaceCache& operator=(const ImageSurfaceCache&) = delete;
  ~ImageSurfaceCache();

  // The surface of an image (owned by the cache), or null for a null or empty image.
  cairo_surface_t* surfaceFor(const ui::ImagePtr& image);
  // Lets go of the surfaces of images that no longer exist.
  void prune();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const ui::Image> image;
    cairo_surface_t* surface = nullptr;
  };

  std::unordered_map<const ui::Image*, Entry> entries_;
};

}  // namespace render
