#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "ui/AccessibilityElements.h"

namespace sim {

// The window's marks about the screen's elements, drawn over its picture (never into snapshots or
// recordings): outlines of the visible elements with their labels, and the label of the element under
// the pointer in a bar along the bottom.
class ElementMarks {
 public:
  // The bar's height in points.
  static constexpr double kBarHeight = 20;

  // Outlines each element (frames in points) and writes its label at its top left corner.
  static void drawOutlines(cairo_surface_t* picture, double scale,
                           const std::vector<ui::AccessibilityElement>& elements);
  static void drawBar(cairo_surface_t* picture, double scale, const std::string& text);
};

}  // namespace sim
