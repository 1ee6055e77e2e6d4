/*
 * Plain value types for layout: a Rect is a Point and a Size, so its accessors and equality rest
 * on theirs, and default construction gives zeros throughout.
 */
#pragma once

// Points, sizes and rectangles in floating-point points, as the view toolkit measures them.
namespace tk {

struct Point {
  double x = 0;
  double y = 0;
  // Exact comparison without tolerance: coordinates that differ only by rounding are unequal, and
  // so is NaN to itself.
  friend constexpr bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
  double width = 0;
  double height = 0;
  friend constexpr bool operator==(const Size& a, const Size& b) {
    return a.width == b.width && a.height == b.height;
  }
};

struct Rect {
  constexpr Rect() = default;
  constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}

  constexpr double x() const { return origin.x; }
  constexpr double y() const { return origin.y; }
  constexpr double width() const { return size.width; }
  constexpr double height() const { return size.height; }
  // Returns a moved copy and keeps the size: origin (10, 20) translated by (5, -5) gives (15, 15).
  constexpr Rect translated(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }

  Point origin;
  Size size;
};

}  // namespace tk
