/*
 * Checks how Thumbnail turns a card's photo into the picture kept for a person. scaledSize() works
 * out the size, and make() decodes, scales and encodes in the format of the input, or hands back
 * the bytes as they are when the photo is small enough. The input pictures are drawn by halves()
 * and encoded in memory, and the results are decoded again to compare size and colours.
 */
#include <gtest/gtest.h>

#include "libs/contacts/Thumbnail.h"
#include "ui/Image.h"
#include "ui/ImageDecoding.h"
#include "ui/ImageEncoding.h"

namespace {

using contacts::Thumbnail;

// The shorter side is rounded, but to no less than 1: 640 x 479 gives 479 * 320 / 640 = 239.5, so
// 240, and 1000 x 1 gives 0.32, so 1. Smaller pictures such as 100 x 50 are not enlarged.
TEST(Thumbnail, ScaledSizeKeepsTheAspectWithTheLongerSideAtMostTheLimit) {
  struct Case {
    int width, height, scaledWidth, scaledHeight;
  } cases[] = {
      {400, 300, 320, 240}, {200, 400, 160, 320}, {320, 320, 320, 320}, {100, 50, 100, 50},
      {4096, 3072, 320, 240}, {1000, 1, 320, 1}, {321, 100, 320, 100}, {640, 479, 320, 240},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Thumbnail::scaledSize(c.width, c.height, 320), std::make_pair(c.scaledWidth, c.scaledHeight))
        << c.width << "x" << c.height;
  }
}

// Left half red, right half blue, opaque.
ui::ImagePtr halves(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Pixels lie row after row, with alpha in the top byte, then red, green and blue.
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = x < width / 2 ? 0xFFFF0000 : 0xFF0000FF;
  }
  return ui::Image::fromPixels(width, height, std::move(pixels), "data");
}

TEST(Thumbnail, ScalesLargePhotosInTheirOwnFormat) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ui::ImageFormat format;
    int width, height;
  } cases[] = {
      {"jpeg", ui::encodeJpeg(*halves(400, 300), 95), ui::ImageFormat::Jpeg, 320, 240},
      {"png", ui::encodePng(*halves(200, 400)), ui::ImageFormat::Png, 160, 320},
  };
  for (const Case& c : cases) {
    std::string error;
    auto thumbnail = Thumbnail::make(c.bytes, error);
    ASSERT_TRUE(thumbnail) << c.name << ": " << error;
    EXPECT_EQ(ui::imageFormatOf(*thumbnail), c.format) << c.name;
    auto decoded = ui::decodeImage(*thumbnail);
    ASSERT_TRUE(decoded) << c.name;
    EXPECT_EQ(decoded->width, c.width) << c.name;
    EXPECT_EQ(decoded->height, c.height) << c.name;
    auto at = [&decoded](int x, int y) { return decoded->pixels[static_cast<std::size_t>(y * decoded->width + x)]; };
    // Red on the left edge and blue on the right, opaque up to the corners.
    EXPECT_GT((at(2, 2) >> 16) & 0xFF, 0xF0u) << c.name;
    // JPEG is lossy and scaling blends neighbours, so the colours are held to bounds instead of
    // exact values, and the points lie far from the border between the halves.
    EXPECT_LT(at(2, 2) & 0xFF, 0x10u) << c.name;
    EXPECT_GT(at(c.width - 1, c.height - 1) & 0xFF, 0xF0u) << c.name;
    // The outermost pixel is taken because scaling that mixed in anything from beyond the edge
    // would show here first, as lower alpha.
    EXPECT_EQ(at(c.width - 1, c.height - 1) >> 24, 0xFFu) << c.name;
  }
}

TEST(Thumbnail, KeepsSmallPhotosAsTheyAre) {
  std::vector<std::uint8_t> png = ui::encodePng(*halves(64, 48));
  std::string error;
  // Compares the bytes, not just the picture, so encoding it a second time would fail the test. 64
  // x 48 is within the limit of 320.
  EXPECT_EQ(Thumbnail::make(png, error), png);
}

TEST(Thumbnail, RefusesWhatDoesNotDecode) {
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  std::vector<std::uint8_t> truncated = ui::encodePng(*halves(64, 48));
  // Half of the file still begins like a PNG, so it passes the check of the format and fails in
  // decoding, which has its own message; the GIF is turned away earlier.
  truncated.resize(truncated.size() / 2);
  std::string error;
  EXPECT_FALSE(Thumbnail::make(gif, error));
  EXPECT_EQ(error, "the photo is neither PNG nor JPEG");
  EXPECT_FALSE(Thumbnail::make(truncated, error));
  EXPECT_EQ(error, "the photo does not decode, or is larger than 4096 pixels a side or 16 M pixels in all");
}

}  // namespace
