/*
 * Builds small view trees, draws them with a software renderer and checks single pixels, pixel
 * rows or whole pictures of the result. Frames are given in points and pixels are read at scale 2,
 * so a point at 10 is read at pixel 20; the expected numbers below rest on that factor. The
 * fixture gives each of its tests a fresh root and clears the shared run loop and animator, while
 * the last test stands outside the fixture and does both itself. A picture stays in the renderer
 * until the next render, so a test must render again after changing the tree, and may remove views
 * before reading pixels. The second argument of render is the time at which animations are
 * sampled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "ui/AccessibilityElements.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

using foundation::Rect;

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue. Comparing with
// such a constant is exact, so a blended edge pixel does not match.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// A mask image whose left half is opaque and right half transparent.
ui::ImagePtr leftHalfMask() {
  // Zero is fully transparent, so only the four left columns need filling. The opaque pixels are
  // black, yet the masked views show their own red: the mask's alpha counts, not its colour.
  std::vector<std::uint32_t> pixels(8 * 8, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y * 8 + x)] = 0xFF000000;
  }
  return ui::Image::fromPixels(8, 8, std::move(pixels), "data");
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run loop and the animator are process-wide, so what an earlier test left in them would
    // otherwise reach this one.
    foundation::RunLoop::main().reset();
    ui::Animator::shared().reset();
    root = rt::make<ui::View>(Rect(0, 0, 40, 40));
  }
  // Animations started by a test must not stay in the shared animator for whatever runs next.
  void TearDown() override { ui::Animator::shared().reset(); }

  ui::ViewPtr addColoured(const ui::ViewPtr& parent, const Rect& frame, ui::Color color) {
    auto view = rt::make<ui::View>(frame);
    view->setBackgroundColor(color);
    parent->addSubview(view);
    return view;
  }

  // The columns of a picture row whose pixel is the given colour.
  std::vector<int> columnsOf(int y, std::uint32_t colour) {
    // Filled from left to right, so front() is the left edge of the colour. Empty when no pixel in
    // the row matches exactly, which callers must check before using front().
    std::vector<int> columns;
    for (int x = 0; x < renderer.pixelWidth(); ++x) {
      if (renderer.pixelAt(x, y) == colour) columns.push_back(x);
    }
    return columns;
  }

  ui::ViewPtr root;
  render::Renderer renderer{2};
};

TEST_F(RendererTest, PictureIsTheRootBoundsAtTheScale) {
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelWidth(), 80);
  EXPECT_EQ(renderer.pixelHeight(), 80);
  EXPECT_EQ(renderer.pixelAt(10, 10), 0u);  // nothing drawn stays transparent
  // A root without width has no picture to make, and render reports that by returning false.
  root->setFrame(Rect(0, 0, 0, 10));
  EXPECT_FALSE(renderer.render(*root, 0));
}

TEST_F(RendererTest, MaskShowsTheAvatarOnlyWhereTheMaskIsOpaque) {
  // Covers pixels 20 to 59 both ways. The mask's frame is in the avatar's own coordinates, so its
  // 8 by 8 image is stretched over the same square and the cut falls at pixel 40. The samples at
  // 36 and 44 lie on either side of it.
  auto avatar = rt::make<ui::Button>(Rect(10, 10, 20, 20));
  avatar->setBackgroundColor(ui::Color::colorWithRed(1, 0, 0, 1));
  avatar->layer().setMask(std::make_shared<ui::Layer>());
  avatar->layer().mask()->setFrame(Rect(0, 0, 20, 20));
  avatar->layer().mask()->setContents(leftHalfMask());
  root->addSubview(avatar);

  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(24, 40), kRed);   // left half of the avatar
  EXPECT_EQ(renderer.pixelAt(36, 24), kRed);
  EXPECT_EQ(renderer.pixelAt(44, 40), 0u);     // right half, cut away
  EXPECT_EQ(renderer.pixelAt(56, 56), 0u);
  EXPECT_EQ(renderer.pixelAt(10, 40), 0u);     // outside the avatar

  // A mask layer without contents is still a mask: nothing in it is opaque, so the avatar
  // disappears instead of being drawn whole.
  avatar->layer().mask()->setContents(nullptr);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(24, 40), 0u);
}

TEST_F(RendererTest, MaskCutsTheSubviewsToo) {
  // The cell has no colour of its own. All the red comes from its subview, so the missing red at
  // pixel 70 shows that the mask reaches below the masked view.
  auto cell = rt::make<ui::View>(Rect(0, 0, 40, 40));
  addColoured(cell, Rect(0, 0, 40, 40), {1, 0, 0, 1});
  cell->layer().setMask(std::make_shared<ui::Layer>());
  cell->layer().mask()->setFrame(Rect(0, 0, 40, 40));
  cell->layer().mask()->setContents(leftHalfMask());
  root->addSubview(cell);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(10, 40), kRed);
  EXPECT_EQ(renderer.pixelAt(70, 40), 0u);
}

TEST_F(RendererTest, LabelTextIsInsideItsFrameAndFollowsTheAlignment) {
  root->setFrame(Rect(0, 0, 200, 40));
  root->setBackgroundColor(ui::Color::whiteColor());
  // The bounds are for the mean x of the inked pixels, in points. The label runs from 20 to 180,
  // so centred text should average near 100.
  struct Case {
    int alignment;
    double lowest;
    double highest;
  };
  const Case cases[] = {{ui::kTextAlignmentLeft, 20, 60}, {ui::kTextAlignmentCenter, 80, 120},
                        {ui::kTextAlignmentRight, 140, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto label = rt::make<ui::Label>(Rect(20, 5, 160, 30));
    label->setText("Anna");
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextAlignment(c.alignment);
    root->addSubview(label);
    ASSERT_TRUE(renderer.render(*root, 0));
    // Removed before the pixels are read, which the finished picture does not mind, so that the
    // next case draws its own label alone.
    label->removeFromSuperview();

    int inked = 0;
    double sumX = 0;
    double sumY = 0;
    for (int y = 0; y < renderer.pixelHeight(); ++y) {
      for (int x = 0; x < renderer.pixelWidth(); ++x) {
        // The root is white and covers the picture, so any other pixel is ink, faint edges of
        // letters included.
        if (renderer.pixelAt(x, y) == kWhite) continue;
        ++inked;
        sumX += x / 2.0;
        sumY += y / 2.0;
        // The label's frame in pixels: x from 20 * 2 = 40 up to 360, y from 5 * 2 = 10 up to 70.
        EXPECT_TRUE(x >= 40 && x < 360 && y >= 10 && y < 70) << x << "," << y;
      }
    }
    // Stops the test on a blank picture, and keeps the divisions below away from zero.
    ASSERT_GT(inked, 40);
    EXPECT_GT(sumX / inked, c.lowest);
    EXPECT_LT(sumX / inked, c.highest);
    EXPECT_NEAR(sumY / inked, 20, 3);  // vertically centred
  }
}

TEST_F(RendererTest, ButtonTitleIsCentredInItsColour) {
  auto button = rt::make<ui::Button>(Rect(0, 0, 40, 40));
  button->setTitle("AB", 0);
  button->setTitleColor(ui::Color::colorWithRed(0, 0, 1, 1), 0);
  root->addSubview(button);
  ASSERT_TRUE(renderer.render(*root, 0));
  int blue = 0;
  // The box starts inside out, so the first inked pixel sets all four sides. If nothing is drawn,
  // the count of blue pixels at the end fails.
  int left = 80, right = 0, top = 80, bottom = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      std::uint32_t p = renderer.pixelAt(x, y);
      if (p == 0) continue;
      // Edge pixels may be a fainter blue, but must not pick up any red.
      EXPECT_EQ(channel(p, 16), 0);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // Counts only fully opaque blue, so a title drawn merely as a faint smear fails.
      blue += p == 0xFF0000FF ? 1 : 0;
    }
  }
  EXPECT_NEAR((left + right) / 2.0, 40, 2);
  EXPECT_NEAR((top + bottom) / 2.0, 40, 3);
  EXPECT_LT(right - left, 50);  // the title's default size: about 21 points wide
  EXPECT_GT(blue, 10);
}

TEST_F(RendererTest, AlphaIsCompositedAndClampedForDrawing) {
  root->setBackgroundColor(ui::Color::whiteColor());
  struct Case {
    double alpha;
    int expectedGrey;
  };
  // Black at alpha a over white leaves 255 * (1 - a): 0.25 gives 191.25, hence the tolerance of 1.
  // An alpha of 2 draws like 1, and both -1 and NaN draw like 0, leaving the white untouched.
  const Case cases[] = {{0.5, 128}, {0.25, 191}, {1, 0}, {2.0, 0}, {-1, 255}, {0, 255}, {kNaN, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    auto black = addColoured(root, Rect(0, 0, 20, 20), {0, 0, 0, 1});
    black->setAlpha(c.alpha);
    ASSERT_TRUE(renderer.render(*root, 0));
    black->removeFromSuperview();
    std::uint32_t p = renderer.pixelAt(10, 10);
    // The result stays opaque, because the half-transparent black lies on an opaque root.
    EXPECT_EQ(channel(p, 24), 255);
    EXPECT_NEAR(channel(p, 16), c.expectedGrey, 1);
    EXPECT_EQ(channel(p, 16), channel(p, 0));
    EXPECT_EQ(renderer.pixelAt(60, 60), kWhite);
  }
}

TEST_F(RendererTest, AlphaAppliesToAViewAndItsSubviewsAsOneGroup) {
  root->setBackgroundColor(ui::Color::whiteColor());
  auto group = addColoured(root, Rect(0, 0, 40, 20), {0, 0, 0, 1});
  addColoured(group, Rect(0, 0, 20, 20), {0, 0, 0, 1});  // black on black: no darker where they overlap
  // The group is flattened first and faded once. Were each view faded by itself, the overlap at
  // (10, 10) would let only a quarter of the white through, about 64, instead of the 128 found
  // where the group is alone at (60, 10).
  group->setAlpha(0.5);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_NEAR(channel(renderer.pixelAt(10, 10), 16), 128, 1);
  EXPECT_EQ(renderer.pixelAt(10, 10), renderer.pixelAt(60, 10));
  EXPECT_EQ(renderer.pixelAt(10, 60), kWhite);
}

TEST_F(RendererTest, ScrollOffsetShiftsTheSubviews) {
  auto scroll = rt::make<ui::ScrollView>(Rect(0, 0, 40, 40));
  addColoured(scroll, Rect(20, 10, 10, 10), {1, 0, 0, 1});
  root->addSubview(scroll);
  // The offset is subtracted from the subview's place: (20, 10) becomes (10, 5), so its ten points
  // cover columns 20 to 39 and rows 10 to 29. Row 9 is the last empty one above it.
  scroll->setContentOffset({10, 5});
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(columnsOf(12, kRed), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                                             33, 34, 35, 36, 37, 38, 39}));
  EXPECT_EQ(renderer.pixelAt(25, 9), 0u);
  EXPECT_EQ(renderer.pixelAt(25, 10), kRed);
}

TEST_F(RendererTest, SubviewsOutsideTheBoundsShowUnlessTheViewClips) {
  auto parent = rt::make<ui::View>(Rect(0, 0, 20, 20));
  // Lies wholly outside its parent, at pixels 50 to 69, so a red pixel at (60, 60) can only come
  // from drawing beyond the parent's bounds.
  addColoured(parent, Rect(25, 25, 10, 10), {1, 0, 0, 1});
  root->addSubview(parent);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(60, 60), kRed);
  parent->setClipsToBounds(true);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(60, 60), 0u);
}

// As on the platform: a scroll view clips its content to its bounds until told otherwise, a plain view
// does not. What the drawing shows, what the accessibility walk calls visible and where a touch lands
// agree on it.
TEST_F(RendererTest, AScrollViewClipsByDefaultAPlainViewDoesNot) {
  struct Case {
    const char* kind;
    ui::ViewPtr parent;
    bool clips;
  };
  const Case cases[] = {
      {"plain view", rt::make<ui::View>(Rect(0, 0, 20, 20)), false},
      {"scroll view", rt::make<ui::ScrollView>(Rect(0, 0, 20, 20)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new root for each case, so the view of the previous case is neither drawn nor listed.
    root = rt::make<ui::View>(Rect(0, 0, 40, 40));
    root->addSubview(c.parent);
    ui::ViewPtr outside = addColoured(c.parent, Rect(25, 25, 10, 10), {1, 0, 0, 1});
    outside->setIsAccessibilityElement(true);
    outside->setAccessibilityLabel("Outside");
    EXPECT_EQ(c.parent->clipsToBounds(), c.clips);
    ASSERT_TRUE(renderer.render(*root, 0));
    EXPECT_EQ(renderer.pixelAt(60, 60) == kRed, !c.clips);
    std::vector<ui::AccessibilityElement> elements = ui::accessibilityElements(*root, 0);
    // A clipped element is still listed; only its visible flag tells the two cases apart.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].visible, !c.clips);
    // A touch outside a view's bounds misses its subviews either way, as on the platform.
    EXPECT_EQ(root->hitTest({30, 30}, 0), root.get());
  }
}

TEST_F(RendererTest, HiddenViewsAreNotDrawn) {
  auto parent = addColoured(root, Rect(0, 0, 20, 20), {1, 0, 0, 1});
  // Sticks out to the right of its parent, so pixel (50, 10) belongs to it alone and shows that
  // hiding a view hides its subviews too.
  addColoured(parent, Rect(20, 0, 10, 10), {1, 0, 0, 1});
  parent->setHidden(true);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(10, 10), 0u);
  EXPECT_EQ(renderer.pixelAt(50, 10), 0u);
}

TEST_F(RendererTest, ImagesAreStretchedOverTheBounds) {
  // Stretched over 80 by 40 pixels, each source pixel covers 40 columns. The samples at 5 and 75
  // keep away from the border in the middle, and row 45 is below the image.
  std::vector<std::uint32_t> pixels = {0xFFFF0000, 0xFF0000FF};  // red | blue, one row
  auto face = rt::make<ui::Button>(Rect(0, 0, 40, 20));
  face->setImage(ui::Image::fromPixels(2, 1, pixels, "data"), 0);
  root->addSubview(face);
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(5, 20), kRed);
  EXPECT_EQ(renderer.pixelAt(75, 20), 0xFF0000FFu);
  EXPECT_EQ(renderer.pixelAt(5, 45), 0u);
}

// A spring with little damping passes its target, comes back and settles there.
TEST_F(RendererTest, SpringOvershootsThenSettlesInTheDrawnPicture) {
  root->setFrame(Rect(0, 0, 100, 10));
  auto square = addColoured(root, Rect(0, 0, 10, 10), {1, 0, 0, 1});
  // The square is 10 wide, so a centre at 55 means a left edge at 50, the target checked below.
  ui::View::animateWithDuration(1.0, 0, 0.5, 0, 0, [&] { square->setCenter({55, 5}); }, nullptr);
  auto drawnLeft = [&](double t) {
    EXPECT_TRUE(renderer.render(*root, t));
    // Row 10 crosses the square at half its height. The result is the left edge in points, or -1
    // when no column is fully red.
    std::vector<int> red = columnsOf(10, kRed);
    return red.empty() ? -1.0 : red.front() / 2.0;
  };
  EXPECT_EQ(drawnLeft(0), 0);
  double highest = 0;
  for (double t = 0.05; t < 1; t += 0.05) highest = std::max(highest, drawnLeft(t));
  EXPECT_GT(highest, 52);          // passed the target left edge of 50
  EXPECT_LT(highest, 65);          // but only a little
  EXPECT_NEAR(drawnLeft(0.99), 50, 1.5);
  // At the end of the duration the position is the exact target, not merely close to it.
  EXPECT_EQ(drawnLeft(1.0), 50);
}

TEST_F(RendererTest, TimedAnimationEasesInAndOut) {
  root->setFrame(Rect(0, 0, 100, 10));
  auto square = addColoured(root, Rect(0, 0, 10, 10), {1, 0, 0, 1});
  // The left edge travels from 0 to 80. Steady motion would put it at 8, 40 and 72 at the three
  // times sampled, so being behind at 0.1 and ahead at 0.9 proves the easing.
  ui::View::animateWithDuration(1.0, [&] { square->setCenter({85, 5}); });
  auto drawnLeft = [&](double t) {
    EXPECT_TRUE(renderer.render(*root, t));
    std::vector<int> red = columnsOf(10, kRed);
    return red.empty() ? -1.0 : red.front() / 2.0;
  };
  EXPECT_LT(drawnLeft(0.1), 8);   // slow start: well under a tenth of the way
  EXPECT_NEAR(drawnLeft(0.5), 40, 1);
  EXPECT_GT(drawnLeft(0.9), 72);  // slow end
  EXPECT_EQ(drawnLeft(1), 80);
}

// Any size or font size draws without error, and only the picture is allocated.
TEST_F(RendererTest, AnySizeOrFontSizeDraws) {
  const double sizes[] = {-50, 0, 1e-9, 100000, 1e8, 1e12, kNaN, kInfinity, -kInfinity};
  for (double size : sizes) {
    SCOPED_TRACE(size);
    auto parent = rt::make<ui::View>(Rect(0, 0, 40, 40));
    root->addSubview(parent);
    // The same size goes into the frame, the mask, the label's origin and font, and the scroll
    // offset, so each of them meets negative, huge, infinite and NaN values in one render.
    auto big = rt::make<ui::Button>(Rect(5, 5, size, size));
    big->setBackgroundColor(ui::Color::colorWithRed(1, 0, 0, 0.5));
    big->setTitle("AB", 0);
    big->setImage(leftHalfMask(), 0);
    big->setAlpha(0.7);
    big->layer().setMask(std::make_shared<ui::Layer>());
    big->layer().mask()->setFrame(Rect(0, 0, size, size));
    big->layer().mask()->setContents(leftHalfMask());
    parent->addSubview(big);
    auto label = rt::make<ui::Label>(Rect(-size, 2, size, size));
    label->setText("Eva");
    label->setFont(ui::Font::systemFontOfSize(size));
    parent->addSubview(label);
    auto clipping = rt::make<ui::ScrollView>(Rect(0, 0, size, 10));
    clipping->setClipsToBounds(true);
    clipping->setContentOffset({size, size});
    addColoured(clipping, Rect(0, 0, 10, 10), {0, 1, 0, 1});
    parent->addSubview(clipping);
    EXPECT_TRUE(renderer.render(*root, 0));
    // The picture's size comes from the root alone, however large the views in it are.
    EXPECT_EQ(renderer.pixelWidth(), 80);
    parent->removeFromSuperview();
  }

  // Reaches from -50000 to 50000 points and so covers the whole root. Both opposite corners must
  // be red, which a view skipped for its size would not give.
  auto huge = addColoured(root, Rect(-50000, -50000, 100000, 100000), {1, 0, 0, 1});
  ASSERT_TRUE(renderer.render(*root, 0));
  EXPECT_EQ(renderer.pixelAt(0, 0), kRed);
  EXPECT_EQ(renderer.pixelAt(79, 79), kRed);
  huge->removeFromSuperview();

  const double fontSizes[] = {0, -3, kNaN, kInfinity, 1e9, 0.01, 14};
  for (double fontSize : fontSizes) {
    SCOPED_TRACE(fontSize);
    auto label = rt::make<ui::Label>(Rect(0, 0, 40, 40));
    label->setText("Wide text that is far too long");
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    root->addSubview(label);
    EXPECT_TRUE(renderer.render(*root, 0));
    label->removeFromSuperview();
  }
}

}  // namespace

// An image drawn smaller than its pixels, the way the app icons of the cards are: filtered once into a
// copy of the size drawn, the picture stays within a step or two of the exact one; drawn again, it is
// the same picture; drawn at its own size, or larger, it is the exact one.
TEST(RendererShrinking, OnceIsCloseToExactlyAndTheSameEachTime) {
  foundation::RunLoop::main().reset();
  ui::Animator::shared().reset();
  // Red rising to the right, green downwards, and a dark square in the middle.
  std::vector<std::uint32_t> pixels(48 * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const bool middle = x >= 16 && x < 32 && y >= 16 && y < 32;
      // The largest channel value is 47 * 5 = 235, so no channel spills into the next. At x = 10,
      // y = 20 the pixel is 0xFF326400.
      pixels[static_cast<std::size_t>(y * 48 + x)] =
          middle ? 0xFF101010 : 0xFF000000 | static_cast<std::uint32_t>(x * 5) << 16 | static_cast<std::uint32_t>(y * 5) << 8;
    }
  }
  const ui::ImagePtr image = ui::Image::fromPixels(48, 48, std::move(pixels), "data");
  struct Case {
    const char* name;
    Rect frame;
    int largestDifference;
  };
  // At scale 2, 12 points are 24 pixels, half the image's 48 each way and so a quarter of its
  // area; 24 points are exactly 48 pixels. The frame at 2.25 starts at pixel 4.5, where the two
  // ways may differ more.
  const Case cases[] = {
      {"a quarter, on whole pixels", Rect(2, 2, 12, 12), 1},
      {"a quarter, between pixels", Rect(2.25, 2.5, 12, 12), 8},
      {"its own size", Rect(0, 0, 24, 24), 0},
      {"larger", Rect(0, 0, 40, 40), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = rt::make<ui::View>(Rect(0, 0, 40, 40));
    auto icon = rt::make<ui::View>(c.frame);
    icon->layer().setContents(image);
    root->addSubview(icon);
    render::Renderer exactly(2, render::Renderer::Shrinking::kExactly);
    // This renderer is kept for the second drawing below, so that whatever it holds from the first
    // is put to use there.
    render::Renderer once(2, render::Renderer::Shrinking::kOnce);
    ASSERT_TRUE(exactly.render(*root, 0));
    ASSERT_TRUE(once.render(*root, 0));
    std::vector<std::uint32_t> first;
    int largest = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        first.push_back(once.pixelAt(x, y));
        // The largest difference is taken over all four channels, alpha included, so a wrong edge
        // counts as much as a wrong colour.
        for (int shift : {0, 8, 16, 24}) {
          largest = std::max(largest, std::abs(channel(exactly.pixelAt(x, y), shift) - channel(once.pixelAt(x, y), shift)));
        }
      }
    }
    EXPECT_LE(largest, c.largestDifference);
    ASSERT_TRUE(once.render(*root, 0));
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) ASSERT_EQ(once.pixelAt(x, y), first[static_cast<std::size_t>(y * 80 + x)]);
    }
  }
}
