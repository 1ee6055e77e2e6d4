/*
 * Paints the host's background and icon pictures with cairo. Each public function looks in its own
 * static map first and, on a miss, stores an image made by drawImage, which holds a drawing
 * function instead of pixels. The drawing runs later, when the pixels are first wanted, so what it
 * needs must be captured by value: the caller's arguments may be gone by then.
 */
#include "host/Artwork.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <numbers>
#include <vector>

namespace host::artwork {

namespace {

// An image whose pixels `draw` paints into an ARGB32 surface the first time they are asked for.
ui::ImagePtr drawImage(int width, int height, std::function<void(cairo_t*)> draw, const char* source) {
  auto paint = [width, height, draw = std::move(draw)] {
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A surface cairo could not create still has to be destroyed, and the empty pixel list is what
    // tells the image that nothing was drawn.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return pixels;
    }
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      // Copied row by row because cairo may pad its rows: the source advances by the stride, the
      // destination by exactly width pixels of four bytes.
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                  data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(surface);
    return pixels;
  };
  return ui::Image::drawnWhenShown(width, height, std::move(paint), source);
}

// Moves a component the given share of the way to 1: 0.6 with 0.25 becomes 0.7, and 1 stays 1.
double lighter(double component, double amount) { return component + (1 - component) * amount; }

}  // namespace

ui::ImagePtr wallpaper(int width, int height) {
  // Pictures are immutable: each size is drawn once and shared by every host of the process.
  static std::map<std::pair<int, int>, ui::ImagePtr> drawn;
  // The lookup inserts an empty pointer for a new size, and the reference lets the assignment
  // below fill that same entry.
  auto& cached = drawn[{width, height}];
  if (cached) return cached;
  return cached = drawImage(
      width, height,
      [width, height](cairo_t* cr) {
        const double w = width;
        const double h = height;
        cairo_pattern_t* diagonal = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgb(diagonal, 0, 0.16, 0.19, 0.40);
        cairo_pattern_add_color_stop_rgb(diagonal, 0.55, 0.20, 0.33, 0.52);
        cairo_pattern_add_color_stop_rgb(diagonal, 1, 0.11, 0.46, 0.52);
        cairo_set_source(cr, diagonal);
        cairo_paint(cr);
        cairo_pattern_destroy(diagonal);

        struct Glow {
          double x, y, radius, red, green, blue, alpha;
        };
        // Positions are fractions of the width and height, radii fractions of the longer side. At
        // 320 by 480 the first glow is centred on (272, 86.4) with a radius of 264.
        const Glow glows[] = {{0.85, 0.18, 0.55, 0.93, 0.55, 0.62, 0.30}, {0.10, 0.82, 0.60, 0.40, 0.85, 0.78, 0.22}};
        const double extent = std::max(w, h);
        for (const Glow& glow : glows) {
          cairo_pattern_t* radial =
              cairo_pattern_create_radial(glow.x * w, glow.y * h, 0, glow.x * w, glow.y * h, glow.radius * extent);
          cairo_pattern_add_color_stop_rgba(radial, 0, glow.red, glow.green, glow.blue, glow.alpha);
          // The outer stop keeps the glow's colour and drops only the alpha to 0, so the glow
          // fades into the gradient without a visible rim.
          cairo_pattern_add_color_stop_rgba(radial, 1, glow.red, glow.green, glow.blue, 0);
          cairo_set_source(cr, radial);
          cairo_paint(cr);
          cairo_pattern_destroy(radial);
        }
      },
      "wallpaper");
}

ui::ImagePtr appIcon(const ui::Color& color, int side) {
  static std::map<std::tuple<double, double, double, double, int>, ui::ImagePtr> drawn;
  auto& cached = drawn[{color.red, color.green, color.blue, color.alpha, side}];
  if (cached) return cached;
  return cached = drawImage(
      side, side,
      [side, color](cairo_t* cr) {
        const double s = side;
        const double radius = s * 0.22;
        // Four quarter circles, clockwise from the top right; cairo_arc joins each to the previous
        // one with a straight edge. A side of 60 gives corners of radius 13.2.
        cairo_new_sub_path(cr);
        cairo_arc(cr, s - radius, radius, radius, -std::numbers::pi / 2, 0);
        cairo_arc(cr, s - radius, s - radius, radius, 0, std::numbers::pi / 2);
        cairo_arc(cr, radius, s - radius, radius, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cr, radius, radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, s);
        // The shade runs from a quarter of the way to white at the top to nine tenths of the
        // colour at the bottom: a red of 0.4 goes from 0.55 to 0.36.
        cairo_pattern_add_color_stop_rgb(shade, 0, lighter(color.red, 0.25), lighter(color.green, 0.25),
                                         lighter(color.blue, 0.25));
        cairo_pattern_add_color_stop_rgb(shade, 1, color.red * 0.9, color.green * 0.9, color.blue * 0.9);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
      },
      "icon");
}

}  // namespace host::artwork
