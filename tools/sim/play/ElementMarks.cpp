/*
 * Draws the marks in points over a picture measured in pixels. Both drawings take their context
 * from pointsContext() and end it with finish(), and both leave a null picture alone.
 */
#include "tools/sim/play/ElementMarks.h"

#include <algorithm>

namespace sim {

namespace {

constexpr double kFontSize = 11;

// The caller owns the context and must pass it to finish(), which destroys it.
cairo_t* pointsContext(cairo_surface_t* picture, double scale) {
  cairo_surface_flush(picture);
  cairo_t* cr = cairo_create(picture);
  cairo_scale(cr, scale, scale);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  return cr;
}

void finish(cairo_surface_t* picture, cairo_t* cr) {
  cairo_destroy(cr);
  cairo_surface_mark_dirty(picture);
}

}  // namespace

void ElementMarks::drawOutlines(cairo_surface_t* picture, double scale,
                                const std::vector<ui::AccessibilityElement>& elements) {
  if (!picture || elements.empty()) return;
  cairo_t* cr = pointsContext(picture, scale);
  constexpr double kLabelSize = 9;
  cairo_set_font_size(cr, kLabelSize);
  cairo_set_line_width(cr, 1);
  for (const ui::AccessibilityElement& element : elements) {
    const foundation::Rect& frame = element.frame;
    cairo_set_source_rgba(cr, 1, 0.55, 0, 0.95);
    // A stroke lies half on each side of its path, so the half point keeps it inside the frame:
    // for x 0 and width 10 the path runs from 0.5 to 9.5 and the line covers 0 to 10. The max()
    // keeps a frame narrower than a point from getting a negative size.
    cairo_rectangle(cr, frame.x() + 0.5, frame.y() + 0.5, std::max(0.0, frame.width() - 1),
                    std::max(0.0, frame.height() - 1));
    cairo_stroke(cr);
    if (element.label.empty()) continue;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, element.label.c_str(), &extents);
    cairo_set_source_rgba(cr, 1, 0.55, 0, 0.85);
    cairo_rectangle(cr, frame.x(), frame.y(), extents.x_advance + 4, kLabelSize + 3);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, frame.x() + 2, frame.y() + kLabelSize);
    cairo_show_text(cr, element.label.c_str());
  }
  finish(picture, cr);
}

void ElementMarks::drawBar(cairo_surface_t* picture, double scale, const std::string& text) {
  if (!picture) return;
  cairo_t* cr = pointsContext(picture, scale);
  // The context works in points, so 640 pixels at a scale of 2 are 320 here.
  double width = cairo_image_surface_get_width(picture) / scale;
  double height = cairo_image_surface_get_height(picture) / scale;
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.35, 0.85);
  cairo_rectangle(cr, 0, height - kBarHeight, width, kBarHeight);
  cairo_fill(cr);
  // cairo_fill() has used up the path, so the clip needs the rectangle again.
  cairo_rectangle(cr, 0, height - kBarHeight, width, kBarHeight);
  cairo_clip(cr);
  cairo_set_font_size(cr, kFontSize);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 6, height - 6);
  cairo_show_text(cr, text.c_str());
  finish(picture, cr);
}

}  // namespace sim
