/*
 * Checks how the contacts move when one is tapped, and when a tap counts. A tap on a resting
 * avatar parks that contact at the left edge, pushes its visible neighbours out of view and locks
 * scrolling; a second tap undoes this. Model positions change at the tap while shown positions
 * spring for up to 0.6 seconds, and during that time the moving avatar cannot be hit, so tests
 * advance the host before tapping it again.
 */
#include <algorithm>

#include "options_fixture.h"

namespace {

struct Walk {
  const char* name;
  int contacts;
  int orientation;
  double offset;
  std::size_t tapped;
  // Contacts in the order they are moved, with their target centre x.
  std::vector<std::pair<std::size_t, double>> moves;
};

// Cells are 65 wide, with home centres at 65k + 32.5, and those overlapping the visible span move.
// At offset 100 in portrait the span is 100 to 420, so contacts 1 to 6 move and 0 (0 to 65) stays.
// The tapped one goes to 100 + 32.5 = 132.5, those on its left follow in steps of -65 (67.5, 2.5),
// and those on its right start at 100 + 320 + 65 = 485 in steps of 65. Landscape uses 568 instead
// of 320, hence 633 at rest.
const Walk kWalks[] = {
    {"rest, contact 2 of 8", 8, 1, 0, 2, {{2, 32.5}, {1, -32.5}, {0, -97.5}, {3, 385}, {4, 450}}},
    {"offset 100, contact 3 of 8", 8, 1, 100, 3,
     {{3, 132.5}, {2, 67.5}, {1, 2.5}, {4, 485}, {5, 550}, {6, 615}}},
    {"offset below 1, first contact", 8, 1, 0.5, 0, {{0, 33}, {1, 385.5}, {2, 450.5}, {3, 515.5}, {4, 580.5}}},
    {"three contacts, middle one", 3, 1, 0, 1, {{1, 32.5}, {0, -32.5}, {2, 385}}},
    {"landscape extent", 12, 3, 0, 2,
     {{2, 32.5}, {1, -32.5}, {0, -97.5}, {3, 633}, {4, 698}, {5, 763}, {6, 828}, {7, 893}, {8, 958}}},
    {"landscape, offset 100", 12, 4, 100, 3,
     {{3, 132.5}, {2, 67.5}, {1, 2.5}, {4, 733}, {5, 798}, {6, 863}, {7, 928}, {8, 993}, {9, 1058}, {10, 1123}}},
};

}  // namespace

TEST_F(OptionsTest, TapMovesTheContactToTheLeftEdgeAndItsVisibleNeighboursOutOfView) {
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.name);
    present(favourites(walk.contacts), walk.orientation);
    if (walk.offset != 0) scrollTo(walk.offset);

    EXPECT_EQ(tapContact(walk.tapped).get(), button(walk.tapped).get());

    EXPECT_FALSE(slider->isScrollEnabled());
    std::vector<ui::ViewPtr> expectedMoved;
    for (auto [k, x] : walk.moves) {
      expectedMoved.push_back(cell(k));
      EXPECT_EQ(cell(k)->center().x, x) << "contact " << k;
    }
    // Order counts here: the tapped contact first, then leftwards from it, then rightwards.
    EXPECT_EQ(moved(), expectedMoved);
    for (int k = 0; k < walk.contacts; ++k) {
      auto c = cell(static_cast<std::size_t>(k));
      EXPECT_EQ(c->center().y, 50) << "contact " << k;
      if (std::find(expectedMoved.begin(), expectedMoved.end(), c) == expectedMoved.end()) {
        EXPECT_EQ(c->center(), probe::oldPosition(c.get())) << "contact " << k << " stays";
      }
    }
    host->advance(0.6);
    for (auto [k, x] : walk.moves) EXPECT_EQ(cell(k)->shownCenter(host->now()).x, x) << "contact " << k;
  }
}

TEST_F(OptionsTest, TapWhileOpenOnlyCollapses) {
  present(favourites(8));
  tapContact(2);
  host->advance(0.6);
  ASSERT_EQ(options().size(), 2u);

  EXPECT_EQ(tapContact(2).get(), button(2).get());

  EXPECT_TRUE(slider->isScrollEnabled());
  EXPECT_TRUE(moved().empty());
  // These are the two old buttons awaiting removal; a new fan-out would have filled moved() and
  // locked scrolling again.
  EXPECT_EQ(options().size(), 2u);
  EXPECT_EQ(cell(2)->center(), probe::oldPosition(cell(2).get()));
}

TEST_F(OptionsTest, MovingContactTakesNoTouches) {
  present(favourites(8));
  tapContact(2);
  auto optionsOpened = options();

  // Still springing to the left edge: the tap lands on the slider, not on the avatar.
  EXPECT_NE(tapContact(2).get(), button(2).get());
  EXPECT_FALSE(slider->isScrollEnabled());
  EXPECT_EQ(options(), optionsOpened);
  EXPECT_EQ(moved().size(), 5u);

  host->advance(0.6);
  tapContact(2);
  ASSERT_TRUE(slider->isScrollEnabled());

  // Springing back home: again no touch, so no new fan-out.
  host->advance(0.3);
  EXPECT_NE(tapContact(2).get(), button(2).get());
  EXPECT_TRUE(slider->isScrollEnabled());
  EXPECT_TRUE(moved().empty());

  host->advance(0.3);
  EXPECT_EQ(tapContact(2).get(), button(2).get());
  EXPECT_FALSE(slider->isScrollEnabled());
}

TEST_F(OptionsTest, SpringMoveOvershootsSlightlyAndSettles) {
  present(favourites(8));
  const double from = cell(3)->center().x;
  tapContact(2);
  const double to = cell(3)->center().x;
  ASSERT_EQ(to, 385);

  const double start = host->now();
  double farthest = from;
  for (int step = 1; step < 60; ++step) {
    // shownCenter() takes a time, so the curve is sampled every 0.01 seconds without advancing the
    // host.
    farthest = std::max(farthest, cell(3)->shownCenter(start + step * 0.01).x);
    EXPECT_TRUE(cell(3)->isAnimating(start + step * 0.01));
  }
  EXPECT_GT(farthest, to);
  // The contact travels from 227.5 to 385, which is 157.5, so it may overshoot by less than 7.875.
  EXPECT_LT(farthest - to, 0.05 * (to - from));

  host->advance(0.6);
  EXPECT_EQ(cell(3)->shownCenter(host->now()).x, to);
  EXPECT_FALSE(cell(3)->isAnimating(host->now()));
}
