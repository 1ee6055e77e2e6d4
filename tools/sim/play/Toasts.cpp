/*
 * Keeps a short queue of messages, each with the time at which it expires, and paints the live
 * ones as a stack of dark boxes. Callers pass the clock in, so add() and draw() must be given
 * times from the same one. Expired messages are filtered out when read, and leave the queue only
 * when newer ones push them out.
 */
#include "tools/sim/play/Toasts.h"

#include <algorithm>

namespace sim {

void Toasts::add(std::string text, double now) {
  toasts_.push_back({std::move(text), now + kShownSeconds});
  while (toasts_.size() > kMostShown) toasts_.pop_front();
}

std::vector<std::string> Toasts::shown(double now) const {
  std::vector<std::string> texts;
  for (const Toast& toast : toasts_) {
    // A message is already gone at exactly its `until` time.
    if (now < toast.until) texts.push_back(toast.text);
  }
  return texts;
}

void Toasts::draw(cairo_surface_t* picture, double scale, double now, double above) const {
  std::vector<std::string> texts = shown(now);
  if (!picture || texts.empty()) return;
  cairo_surface_flush(picture);
  cairo_t* cr = cairo_create(picture);
  cairo_scale(cr, scale, scale);
  double width = cairo_image_surface_get_width(picture) / scale;
  double height = cairo_image_surface_get_height(picture) / scale;
  constexpr double kFontSize = 11;
  constexpr double kLine = 20;
  constexpr double kMargin = 8;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  // Top of the oldest box: with a height of 400, `above` 0 and two messages, 400 - 8 - 40 = 352,
  // and the second box starts at 372.
  double y = height - above - kMargin - kLine * static_cast<double>(texts.size());
  for (const std::string& text : texts) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double boxWidth = std::min(width - 2 * kMargin, extents.x_advance + 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_rectangle(cr, kMargin, y, boxWidth, kLine - 3);
    cairo_fill(cr);
    // A clip can only shrink, so it is saved and restored for each message; it cuts text wider
    // than its box.
    cairo_save(cr);
    cairo_rectangle(cr, kMargin, y, boxWidth, kLine - 3);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, kMargin + 6, y + kLine - 8);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    y += kLine;
  }
  cairo_destroy(cr);
  cairo_surface_mark_dirty(picture);
}

}  // namespace sim
