#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ImageDecoding.h"

// Comparison of two pictures of the same size, pixel by pixel: premultiplied native-endian ARGB32, as
// the renderer draws and the PNG decoder gives.
namespace sim::check {

using Picture = ui::DecodedPixels;

// A pixel differs when one of its four channels differs by more than this (of 255).
inline constexpr int kChannelTolerance = 8;
// A picture matches its reference when at most this share of its pixels differ, in per cent.
inline constexpr double kDefaultMaxDiffPercent = 0;

struct PixelDifference {
  std::size_t differing = 0;
  std::size_t total = 0;
  double percent() const { return total ? 100.0 * static_cast<double>(differing) / static_cast<double>(total) : 0; }
};

// Both pictures must have the same size.
PixelDifference comparePixels(const Picture& expected, const Picture& actual, int tolerance = kChannelTolerance);

// The actual picture faded towards white, with the differing pixels in opaque red.
Picture markDifferences(const Picture& expected, const Picture& actual, int tolerance = kChannelTolerance);

}  // namespace sim::check
