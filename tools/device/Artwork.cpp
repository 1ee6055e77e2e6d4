/*
 * Draws the pictures with cairo paths on a Canvas and returns each as an image. optionImage and
 * portrait work in fixed design units (27 and 120 a side) and let the canvas scale fit them to the
 * pixels, while mask works in pixels. The glyph helpers fill with the colour already set on the
 * context, so optionImage sets white before calling them. In cairo y grows downwards, so angles
 * grow clockwise on screen.
 */
#include "tools/device/Artwork.h"

#include <cmath>
#include <numbers>

#include "tools/device/Canvas.h"

namespace device::artwork {

namespace {

constexpr double kPi = std::numbers::pi;

struct Rgb {
  double r, g, b;
};

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void drawCamera(cairo_t* cr) {
  // Body: a rounded rectangle; lens: a trapezoid to its right.
  double x = 6, y = 9.5, w = 10.5, h = 8, r = 1.8;
  // A new sub-path keeps the first arc from being joined to an earlier point. cairo links each arc
  // to the one before with a straight line, which makes the sides of the rectangle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 17.3, 12.6);
  cairo_line_to(cr, 21.5, 10);
  cairo_line_to(cr, 21.5, 17);
  cairo_line_to(cr, 17.3, 14.4);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawHandset(cairo_t* cr) {
  // A thick arc with an earpiece and a mouthpiece at its ends.
  double cx = 15.5, cy = 11.5, radius = 7.5;
  // From just left of the bottom, through the left side, to the upper left.
  double from = 0.55 * kPi, to = 1.25 * kPi;
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, cx, cy, radius, from, to);
  cairo_stroke(cr);
  // The ends are found from the same centre, radius and angles as the arc, so they stay on it when
  // any of these change.
  for (double angle : {from, to}) {
    cairo_arc(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle), 2.7, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void drawSpeechBubble(cairo_t* cr) {
  // The unit circle is stretched to an ellipse 17 wide and 13 high. Restoring brings back the
  // 27-unit coordinates for the tail but keeps the path, which is not part of the saved state.
  cairo_save(cr);
  cairo_translate(cr, 13.5, 12.5);
  cairo_scale(cr, 8.5, 6.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
  // The tail overlaps the ellipse, so the two fills join without a gap.
  cairo_move_to(cr, 8.5, 15.5);
  cairo_line_to(cr, 6.5, 21);
  cairo_line_to(cr, 13, 17.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawEnvelope(cairo_t* cr, Rgb background) {
  cairo_rectangle(cr, 6, 8.5, 15, 10);
  cairo_fill(cr);
  // The flap is drawn over the white body in the circle's colour and so looks cut out. The context
  // is left with that colour.
  setColor(cr, background);
  cairo_set_line_width(cr, 1.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 6.3, 8.9);
  cairo_line_to(cr, 13.5, 14.3);
  cairo_line_to(cr, 20.7, 8.9);
  cairo_stroke(cr);
}

}  // namespace

ui::ImagePtr mask(int sidePixels) {
  Canvas canvas(sidePixels, sidePixels, 1);
  cairo_t* cr = canvas.context();
  double half = sidePixels / 2.0;
  cairo_arc(cr, half, half, half, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  return canvas.image();
}

ui::ImagePtr optionImage(Glyph glyph, double sidePoints, double scale) {
  // 27 points at scale 2 give 54 pixels and a canvas scale of 2, so the 27 design units fill the
  // bitmap; 54 points would give 108 pixels and 4.
  auto pixels = static_cast<int>(std::lround(sidePoints * scale));
  Canvas canvas(pixels, pixels, scale * sidePoints / 27.0);
  cairo_t* cr = canvas.context();
  constexpr Rgb kGreen{0.30, 0.85, 0.39};
  constexpr Rgb kBlue{0.16, 0.52, 0.96};
  Rgb background = glyph == Glyph::Envelope ? kBlue : kGreen;
  cairo_arc(cr, 13.5, 13.5, 13.5, 0, 2 * kPi);
  setColor(cr, background);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  switch (glyph) {
    case Glyph::Camera:
      drawCamera(cr);
      break;
    case Glyph::Handset:
      drawHandset(cr);
      break;
    case Glyph::SpeechBubble:
      drawSpeechBubble(cr);
      break;
    case Glyph::Envelope:
      drawEnvelope(cr, background);
      break;
  }
  return canvas.image();
}

ui::ImagePtr portrait(int sidePixels, int variant) {
  static constexpr Rgb kBackgrounds[][2] = {
      {{0.98, 0.80, 0.45}, {0.93, 0.45, 0.35}}, {{0.55, 0.80, 0.98}, {0.25, 0.40, 0.85}},
      {{0.70, 0.92, 0.70}, {0.20, 0.60, 0.45}}, {{0.90, 0.75, 0.95}, {0.55, 0.30, 0.70}},
      {{0.95, 0.95, 0.80}, {0.65, 0.60, 0.40}},
  };
  static constexpr Rgb kSkins[] = {{0.96, 0.80, 0.69}, {0.76, 0.57, 0.42}, {0.55, 0.38, 0.26}, {0.99, 0.87, 0.77}};
  static constexpr Rgb kHair[] = {{0.25, 0.15, 0.08}, {0.85, 0.65, 0.30}, {0.10, 0.10, 0.10}, {0.55, 0.25, 0.10}};
  // Each index wraps round its own table: variant 5 takes gradient 0, skin 1 and hair 2. With five
  // gradients and four skins the combinations repeat after 20 variants.
  const auto& gradient = kBackgrounds[static_cast<std::size_t>(variant) % std::size(kBackgrounds)];
  Rgb skin = kSkins[static_cast<std::size_t>(variant) % std::size(kSkins)];
  Rgb hair = kHair[static_cast<std::size_t>(variant + 1) % std::size(kHair)];

  // Drawn on a 120-unit square whatever the pixel size.
  Canvas canvas(sidePixels, sidePixels, sidePixels / 120.0);
  cairo_t* cr = canvas.context();
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 120, 120);
  cairo_pattern_add_color_stop_rgb(fill, 0, gradient[0].r, gradient[0].g, gradient[0].b);
  cairo_pattern_add_color_stop_rgb(fill, 1, gradient[1].r, gradient[1].g, gradient[1].b);
  cairo_rectangle(cr, 0, 0, 120, 120);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so ours is released here.
  cairo_pattern_destroy(fill);

  // Shoulders, hair, face, eyes and a smile.
  cairo_save(cr);
  // The centre lies below the bottom edge, so only the top of the ellipse, from y = 92, shows as
  // shoulders.
  cairo_translate(cr, 60, 122);
  cairo_scale(cr, 44, 30);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  // The colour stays set for the next circle, so shoulders and hair share it.
  setColor(cr, hair);
  cairo_fill(cr);
  cairo_arc(cr, 60, 50, 30, 0, 2 * kPi);
  cairo_fill(cr);
  // The face is drawn after the larger hair circle and lower than it, which leaves hair showing
  // above and beside it.
  cairo_arc(cr, 60, 56, 25, 0, 2 * kPi);
  setColor(cr, skin);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.15, 0.12, 0.10);
  for (double x : {51.0, 69.0}) {
    cairo_arc(cr, x, 52, 2.8, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // From lower right through the bottom to lower left, which curves upwards at the ends.
  cairo_arc(cr, 60, 60, 10, 0.2 * kPi, 0.8 * kPi);
  cairo_stroke(cr);
  return canvas.image();
}

}  // namespace device::artwork
