/*
 * Checks rectangle arithmetic on double coordinates: intersection, translation, inset and
 * emptiness. The two tables compare whole rectangles, so where nothing is left the result must
 * equal the default Rect, not merely have zero area. NaN recurs because every ordered comparison
 * with it is false, so edge logic can go either way.
 */
#include "foundation/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "support/NumberLimits.h"

namespace foundation {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(GeometryTest, IntersectedIsTheOverlapInEitherOrder) {
  struct Case {
    const char* what;
    Rect a;
    Rect b;
    Rect overlap;
  };
  // In the first row the right edges are 10 and 15: the overlap runs from max(0, 5) = 5 to min(10,
  // 15) = 10, hence width 5.
  const Case cases[] = {
      {"overlapping corners", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {"one inside the other", {0, 0, 100, 100}, {20, 30, 5, 6}, {20, 30, 5, 6}},
      {"the same rectangle", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"fractional edges", {0.5, 0.25, 10, 10}, {0, 0, 3.5, 3.5}, {0.5, 0.25, 3, 3.25}},
      {"a strip across", {0, 4, 100, 2}, {10, 0, 5, 100}, {10, 4, 5, 2}},
      {"touching along an edge", {0, 0, 10, 10}, {10, 0, 5, 5}, {}},
      {"touching at a corner", {0, 0, 10, 10}, {10, 10, 5, 5}, {}},
      {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {}},
      {"zero width inside", {3, 3, 0, 5}, {0, 0, 10, 10}, {}},
      {"negative size is not normalised", {10, 10, -5, -5}, {0, 0, 20, 20}, {}},
      {"origin not a number", {kNaN, 0, 10, 10}, {0, 0, 10, 10}, {}},
      {"width not a number", {0, 0, kNaN, 10}, {0, 0, 10, 10}, {}},
      {"infinities that cancel at the right edge", {-kInfinity, 0, kInfinity, 10}, {0, 0, 10, 10}, {}},
      {"huge but finite", {-1e300, -1e300, 2e300, 2e300}, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.intersected(c.b), c.overlap);
    // Swapping the operands matters for NaN, where a min or max built on < depends on which
    // argument comes first.
    EXPECT_EQ(c.b.intersected(c.a), c.overlap);
  }
}

TEST(GeometryTest, TranslatedMovesTheOriginAndKeepsTheSize) {
  EXPECT_EQ(Rect(1, 2, 3, 4).translated(10, -20), Rect(11, -18, 3, 4));
  EXPECT_EQ(Rect(1, 2, 3, 4).translated(0, 0), Rect(1, 2, 3, 4));
  EXPECT_EQ(Rect(0, 0, -5, 5).translated(1, 1), Rect(1, 1, -5, 5));
  // NaN is unequal even to itself, so EXPECT_EQ could not confirm this coordinate.
  EXPECT_TRUE(std::isnan(Rect(1, 2, 3, 4).translated(kNaN, 0).x()));
}

TEST(GeometryTest, InsetShrinksEachEdgeAndNeverGoesNegative) {
  struct Case {
    const char* what;
    Rect rect;
    double dx;
    double dy;
    Rect result;
  };
  // An inset comes off both sides: with dx 2 and dy 3, 10 x 20 becomes 10 - 4 = 6 by 20 - 6 = 14.
  // With dx 5 the width is exactly 0, which already gives the default Rect.
  const Case cases[] = {
      {"shrinks both axes", {0, 0, 10, 20}, 2, 3, {2, 3, 6, 14}},
      {"negative insets grow it", {0, 0, 10, 20}, -1, -1, {-1, -1, 12, 22}},
      {"one axis only", {5, 5, 10, 10}, 0, 2.5, {5, 7.5, 10, 5}},
      {"nothing left across", {0, 0, 10, 20}, 5, 0, {}},
      {"more than there is", {0, 0, 10, 20}, 0, 11, {}},
      {"an inset that is not a number", {0, 0, 10, 20}, kNaN, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rect.inset(c.dx, c.dy), c.result);
  }
}

TEST(GeometryTest, EmptyMeansNoPositiveArea) {
  EXPECT_FALSE(Rect(0, 0, 1, 1).isEmpty());
  EXPECT_TRUE(Rect().isEmpty());
  EXPECT_TRUE(Rect(0, 0, 0, 5).isEmpty());
  EXPECT_TRUE(Rect(0, 0, 5, -1).isEmpty());
  EXPECT_TRUE(Rect(0, 0, kNaN, 5).isEmpty());
}

}  // namespace
}  // namespace foundation
