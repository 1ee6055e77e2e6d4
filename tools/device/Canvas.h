#pragma once

#include <cairo.h>

#include <string>

#include "ui/Image.h"

namespace device {

// A transparent bitmap to draw on with cairo, in points at a scale.
class Canvas {
 public:
  Canvas(int widthPixels, int heightPixels, double scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* context() const { return context_; }
  // The drawing so far as an image of the platform (premultiplied ARGB, as cairo keeps it).
  ui::ImagePtr image() const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* context_;
};

}  // namespace device
