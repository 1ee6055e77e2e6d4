#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "foundation/Random.h"
#include "render/Renderer.h"
#include "row/AvatarLook.h"
#include "tools/docs/AvatarSwatches.h"

namespace {

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The documentation's palette picture shows each entry's colour as the extension draws it.
TEST(AvatarSwatches, EachSquareShowsItsPaletteEntry) {
  ui::ViewPtr view = docs::AvatarSwatches::makeView(1);
  render::Renderer renderer(1.0);
  ASSERT_TRUE(renderer.render(*view, 0));
  foundation::seedRandom(1);
  for (int entry = 0; entry < docs::AvatarSwatches::kEntries; ++entry) {
    SCOPED_TRACE(entry);
    tapdeck::AvatarComponents expected = tapdeck::avatarComponents(entry);
    // A corner of the square, away from the number drawn in its middle.
    foundation::Rect square = docs::AvatarSwatches::swatchFrame(entry);
    std::uint32_t pixel = renderer.pixelAt(static_cast<int>(square.x()) + 3, static_cast<int>(square.y()) + 3);
    EXPECT_EQ(channel(pixel, 24), 255);
    EXPECT_NEAR(channel(pixel, 16), std::lround(expected.red * 255), 1);
    EXPECT_NEAR(channel(pixel, 8), std::lround(expected.green * 255), 1);
    EXPECT_NEAR(channel(pixel, 0), std::lround(expected.blue * 255), 1);
  }
  foundation::unseedRandom();
}

}  // namespace
