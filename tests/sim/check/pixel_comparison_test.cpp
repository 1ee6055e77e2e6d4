/*
 * Tests the comparison of two pictures pixel by pixel and the picture that marks where they
 * differ. Both tests copy a plain picture, change one pixel and pass the pair on, so any
 * difference comes from that pixel alone.
 */
#include "tools/sim/check/PixelComparison.h"

#include <gtest/gtest.h>

namespace check = sim::check;

namespace {

// Pixels are stored as one run of width times height values, so index 5 of a 4 by 2 picture is the
// second pixel of the second row.
check::Picture filled(int width, int height, std::uint32_t argb) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb)};
}

}  // namespace

TEST(PixelComparison, APixelDiffersWhenAnyChannelMovesMoreThanTheTolerance) {
  struct Case {
    const char* name;
    std::uint32_t other;
    bool differs;
  };
  // Each channel is judged by itself: 0x80 to 0x88 is a move of 8 and passes, 0x89 is 9 and
  // differs.
  const std::uint32_t base = 0xFF808080u;
  const Case cases[] = {
      {"same", base, false},
      {"blue by 8", 0xFF808088u, false},
      {"blue by 9", 0xFF808089u, true},
      {"red down by 9", 0xFF778080u, true},
      {"green by 8", 0xFF808880u, false},
      {"alpha by 9", 0xF6808080u, true},
      {"every channel by 8", 0xF7888888u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check::Picture expected = filled(4, 2, base);
    check::Picture actual = expected;
    actual.pixels[5] = c.other;
    check::PixelDifference difference = check::comparePixels(expected, actual);
    EXPECT_EQ(difference.total, 8u);
    EXPECT_EQ(difference.differing, c.differs ? 1u : 0u);
    // One pixel of 8 is 12.5 %.
    EXPECT_DOUBLE_EQ(difference.percent(), c.differs ? 12.5 : 0);
  }
}

TEST(PixelComparison, MarksDifferencesInRedOverTheFadedPicture) {
  check::Picture expected = filled(2, 1, 0xFF000000u);
  check::Picture actual = expected;
  actual.pixels[1] = 0xFFFFFFFFu;
  check::Picture marked = check::markDifferences(expected, actual);
  EXPECT_EQ(marked.width, 2);
  EXPECT_EQ(marked.height, 1);
  // Black three quarters of the way to white; transparent shows as white.
  EXPECT_EQ(marked.pixels[0], 0xFFC0C0C0u);
  EXPECT_EQ(marked.pixels[1], 0xFFFF0000u);
  EXPECT_EQ(check::markDifferences(filled(1, 1, 0), filled(1, 1, 0)).pixels[0], 0xFFFFFFFFu);
}
