#pragma once

#include <algorithm>
#include <ostream>

// Geometry in the toolkit's floating-point points.
//
// A rectangle is an origin and a size; its edges are x, maxX = x + width, y and maxY = y + height.
// The rules at its edges, for every operation below:
//  - A size is kept as given: nothing normalises a negative size, and translating keeps it.
//  - A rectangle is empty when its width or height is not above 0 (zero, negative or NaN).
//  - It contains a point when x <= p.x < maxX and y <= p.y < maxY: its left and top edges are inside,
//    its right and bottom edges outside, so an empty rectangle contains nothing.
//  - Rectangles overlap only over a positive area: two that merely touch along an edge do not.
//  - An edge that is not a number (NaN, or infinities that cancel) makes a rectangle overlap nothing.
//  - A result with no area, or with an edge that is not a number, is the empty rectangle Rect() at the
//    origin: intersecting and insetting never give a negative size.
//  - Where the order of two rectangles should not matter (intersected), it does not.
namespace foundation {

struct Point {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}

  constexpr double x() const { return origin.x; }
  constexpr double y() const { return origin.y; }
  constexpr double width() const { return size.width; }
  constexpr double height() const { return size.height; }
  constexpr double maxX() const { return origin.x + size.width; }
  constexpr double maxY() const { return origin.y + size.height; }
  constexpr Point center() const { return {origin.x + size.width * 0.5, origin.y + size.height * 0.5}; }
  constexpr bool contains(Point p) const {
    return p.x >= origin.x && p.x < maxX() && p.y >= origin.y && p.y < maxY();
  }
  constexpr bool isEmpty() const { return !(size.width > 0 && size.height > 0); }

  // The same rectangle moved by (dx, dy).
  constexpr Rect translated(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
  }
  // The part that lies inside both rectangles; Rect() when they do not overlap.
  constexpr Rect intersected(const Rect& other) const {
    if (isEmpty() || other.isEmpty() || !hasNumericEdges() || !other.hasNumericEdges()) return {};
    double left = std::max(x(), other.x());
    double top = std::max(y(), other.y());
    double right = std::min(maxX(), other.maxX());
    double bottom = std::min(maxY(), other.maxY());
    if (!(left < right && top < bottom)) return {};
    return {left, top, right - left, bottom - top};
  }
  // The rectangle shrunk by dx at its left and right edges and by dy at its top and bottom edges
  // (grown for negative values); Rect() when nothing is left of it.
  constexpr Rect inset(double dx, double dy) const {
    Rect shrunk(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    if (shrunk.isEmpty() || !shrunk.hasNumericEdges()) return {};
    return shrunk;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

 private:
  constexpr bool hasNumericEdges() const {
    return x() == x() && y() == y() && maxX() == maxX() && maxY() == maxY();
  }
};

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << "[" << s.width << " x " << s.height << "]"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

}  // namespace foundation
