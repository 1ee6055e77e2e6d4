#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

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
  // A copy of one of those surfaces at `width` by `height` pixels, made by `shrink` the first time it is
  // asked for and kept as long as the surface.
  cairo_surface_t* shrunkFor(cairo_surface_t* surface, int width, int height,
                             const std::function<cairo_surface_t*()>& shrink);
  // Lets go of the surfaces of images that no longer exist.
  void prune();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Shrunk {
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
  };
  // Destroys a surface and its shrunk copies.
  void forget(cairo_surface_t* surface);

  struct Entry {
    std::weak_ptr<const ui::Image> image;
    cairo_surface_t* surface = nullptr;
  };

  std::unordered_map<const ui::Image*, Entry> entries_;
  std::unordered_map<cairo_surface_t*, std::vector<Shrunk>> shrunk_;
};

}  // namespace render
