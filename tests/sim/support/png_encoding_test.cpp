// The picture writers of tapdeck-sim: what PNG writes decodes to the pixels drawn, and JPEG close to them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/sim/support/JpegEncoding.h"
#include "tools/sim/support/PngEncoding.h"
#include "ui/ImageDecoding.h"

namespace {

// Premultiplied native-endian ARGB32, as cairo draws.
std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The colour type in the PNG header: 2 for RGB, 6 for RGBA.
int colourType(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }

}  // namespace

TEST(PngEncoding, PicturesDecodeToThePixelsDrawnAsRgbWhenOpaque) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> pixels;  // 3 x 2
    int colourType;
  };
  const Case cases[] = {
      {"opaque", {argb(255, 0, 0, 0), argb(255, 255, 255, 255), argb(255, 10, 200, 30), argb(255, 1, 2, 3),
                  argb(255, 10, 200, 30), argb(255, 10, 200, 30)}, 2},
      {"translucent and clear", {argb(255, 0, 0, 0), argb(128, 64, 0, 128), argb(0, 0, 0, 0), argb(1, 1, 0, 1),
                                 argb(200, 200, 100, 0), argb(255, 9, 9, 9)}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of 3 pixels, 4 apart: the padding is not part of the picture.
    std::vector<std::uint32_t> padded;
    for (int y = 0; y < 2; ++y) {
      padded.insert(padded.end(), c.pixels.begin() + y * 3, c.pixels.begin() + y * 3 + 3);
      padded.push_back(argb(255, 255, 0, 0));
    }
    auto png = sim::encodePng(sim::PixelRows{reinterpret_cast<const unsigned char*>(padded.data()), 3, 2, 16});
    ASSERT_TRUE(png);
    EXPECT_EQ(colourType(*png), c.colourType);
    auto decoded = ui::decodePng(*png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 3);
    ASSERT_EQ(decoded->height, 2);
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
      // Unpremultiplied and premultiplied again: within one step of each channel.
      for (int shift : {0, 8, 16, 24}) {
        int expected = static_cast<int>((c.pixels[i] >> shift) & 0xFF);
        int got = static_cast<int>((decoded->pixels[i] >> shift) & 0xFF);
        EXPECT_LE(std::abs(expected - got), 1) << "pixel " << i << " shift " << shift;
      }
    }
  }
}

TEST(PngEncoding, WhatIsNoPictureIsRefused) {
  std::uint32_t pixel = argb(255, 1, 2, 3);
  const auto* data = reinterpret_cast<const unsigned char*>(&pixel);
  EXPECT_FALSE(sim::encodePng(sim::PixelRows{nullptr, 1, 1, 4}));
  EXPECT_FALSE(sim::encodePng(sim::PixelRows{data, 0, 1, 4}));
  EXPECT_FALSE(sim::encodePng(sim::PixelRows{data, 1, 1, 3}));
  EXPECT_FALSE(sim::encodePng(static_cast<cairo_surface_t*>(nullptr)));
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  EXPECT_FALSE(sim::encodePng(mask));
  cairo_surface_destroy(mask);
  cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  EXPECT_TRUE(sim::encodePng(drawn));
  cairo_surface_destroy(drawn);
}

// The report's pictures: JPEG of the screen, a person's view of it. Flat areas of colour come back
// close to the colour drawn (no subsampling smears a red edge into its neighbours), padding is not
// part of the picture, and pixels that are not opaque show as if over black.
TEST(JpegEncoding, FlatColoursComeBackCloseToThoseDrawn) {
  constexpr int kWidth = 16;
  constexpr int kHeight = 16;
  constexpr int kStride = (kWidth + 4) * 4;
  std::vector<std::uint32_t> padded(static_cast<std::size_t>(kStride / 4) * kHeight, argb(255, 0, 255, 0));
  auto at = [&](int x, int y) -> std::uint32_t& { return padded[static_cast<std::size_t>(y * (kStride / 4) + x)]; };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      at(x, y) = x < 8 ? argb(255, 220, 20, 20) : (y < 8 ? argb(255, 250, 250, 250) : argb(128, 0, 0, 128));
    }
  }
  auto jpeg = sim::encodeJpeg(sim::PixelRows{reinterpret_cast<const unsigned char*>(padded.data()), kWidth,
                                             kHeight, kStride});
  ASSERT_TRUE(jpeg);
  auto decoded = ui::decodeJpeg(*jpeg);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, kWidth);
  ASSERT_EQ(decoded->height, kHeight);
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  // Away from the edges between the areas, where the loss is.
  const Probe probes[] = {{2, 4, argb(255, 220, 20, 20)}, {13, 2, argb(255, 250, 250, 250)},
                          {13, 13, argb(255, 0, 0, 128)}};
  for (const Probe& probe : probes) {
    const std::uint32_t got = decoded->pixels[static_cast<std::size_t>(probe.y * kWidth + probe.x)];
    for (int shift : {0, 8, 16}) {
      const int expected = static_cast<int>((probe.colour >> shift) & 0xFF);
      EXPECT_LE(std::abs(expected - static_cast<int>((got >> shift) & 0xFF)), 6)
          << "at " << probe.x << "," << probe.y << " shift " << shift;
    }
  }
}

TEST(JpegEncoding, NoPixelsNoPicture) {
  EXPECT_FALSE(sim::encodeJpeg(sim::PixelRows{}));
  const std::uint32_t pixel = argb(255, 1, 2, 3);
  EXPECT_FALSE(sim::encodeJpeg(sim::PixelRows{reinterpret_cast<const unsigned char*>(&pixel), 1, 1, 2}));
}
