#pragma once

#include <cairo.h>

#include <deque>
#include <string>
#include <vector>

namespace sim {

// Short messages shown for a few seconds over the bottom of the picture, newest at the bottom.
class Toasts {
 public:
  static constexpr double kShownSeconds = 2.5;
  static constexpr std::size_t kMostShown = 4;

  void add(std::string text, double now);
  std::vector<std::string> shown(double now) const;
  // Draws the messages shown at `now` over a picture of `scale` pixels per point, the lowest `above`
  // points above its bottom edge.
  void draw(cairo_surface_t* picture, double scale, double now, double above = 0) const;

 private:
  struct Toast {
    std::string text;
    double until = 0;
  };
  std::deque<Toast> toasts_;
};

}  // namespace sim
