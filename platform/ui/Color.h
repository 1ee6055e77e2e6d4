#pragma once

#include <ostream>

namespace ui {

// A colour with components from 0 to 1 (values outside are kept as given).
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color colorWithRed(double r, double g, double b, double a) { return {r, g, b, a}; }
  static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
  static constexpr Color blackColor() { return {0, 0, 0, 1}; }
  static constexpr Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
  static constexpr Color clearColor() { return {0, 0, 0, 0}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

// The system font at a point size (any value is kept; drawing decides what it can show).
struct Font {
  double pointSize = 17;
  static constexpr Font systemFontOfSize(double size) { return {size}; }
  friend constexpr bool operator==(const Font&, const Font&) = default;
};

}  // namespace ui
