/*
 * Counts the pixels that differ between two pictures and paints a picture that shows where they
 * are. Both use the same test per channel, so with equal tolerances the red pixels are exactly the
 * counted ones. Pixels are paired by index, so callers must compare the sizes first; the asserts
 * are gone in builds with NDEBUG.
 */
#include "tools/sim/check/PixelComparison.h"

#include <cassert>
#include <cstdlib>

namespace sim::check {

namespace {

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

bool differs(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16, 24}) {
    // With a tolerance of 8, values 100 and 108 count as equal, 100 and 109 do not.
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return true;
  }
  return false;
}

// The premultiplied pixel over white, then three quarters of the way to white.
std::uint32_t faded(std::uint32_t pixel) {
  int alpha = channel(pixel, 24);
  std::uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    // The colour already contains its alpha, so only the white showing through is added: 64 at
    // alpha 128 becomes 191, and the next line lightens that to 239.
    int onWhite = channel(pixel, shift) + 255 - alpha;
    int light = 255 - (255 - onWhite) / 4;
    out |= static_cast<std::uint32_t>(light) << shift;
  }
  return out;
}

}  // namespace

PixelDifference comparePixels(const Picture& expected, const Picture& actual, int tolerance) {
  assert(expected.width == actual.width && expected.height == actual.height && "pictures of different sizes");
  assert(expected.pixels.size() == actual.pixels.size() && "pixel counts do not match the sizes");
  PixelDifference difference;
  difference.total = actual.pixels.size();
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    if (differs(expected.pixels[i], actual.pixels[i], tolerance)) ++difference.differing;
  }
  return difference;
}

Picture markDifferences(const Picture& expected, const Picture& actual, int tolerance) {
  assert(expected.pixels.size() == actual.pixels.size() && "pictures of different sizes");
  Picture marked{actual.width, actual.height, std::vector<std::uint32_t>(actual.pixels.size())};
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    marked.pixels[i] = differs(expected.pixels[i], actual.pixels[i], tolerance) ? 0xFFFF0000u : faded(actual.pixels[i]);
  }
  return marked;
}

}  // namespace sim::check
