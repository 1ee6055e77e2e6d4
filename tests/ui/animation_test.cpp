/*
 * Checks how view changes made inside an animation block are shown over time, and when the
 * animator reports and releases them. A change sets the view's model value at once, while the
 * shown values move from the old to the new one as a function of the time passed in. Asking for a
 * shown value does not move the clock; only RunLoop::advance does, and with it completions run and
 * views are let go. Clock and animator are shared by the process, so the fixture resets both.
 */
#include "ui/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "foundation/RunLoop.h"
#include "ui/View.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::RunLoop;

// Animations are stepped by hand on the virtual clock, which starts at 0 in every test.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    ui::Animator::shared().reset();
    view = rt::make<ui::View>(Rect(0, 0, 10, 10));  // centre (5, 5)
  }
  // An animation still running would keep its view, and its completion may refer to locals of a
  // finished test.
  void TearDown() override { ui::Animator::shared().reset(); }

  // Animates the centre's x over the duration with the default curve and no delay; y stays at 5.
  void moveTimed(double duration, double x) {
    ui::View::animateWithDuration(duration, [this, x] { view->setCenter({x, 5}); });
  }
  // The same move on a spring with damping 0.8 and no options, so the view refuses touches while
  // it runs. The completion is told whether the animation reached its end.
  void moveSpring(double duration, double delay, double x, std::function<void(bool)> completion = nullptr) {
    ui::View::animateWithDuration(duration, delay, 0.8, 1.0, 0, [this, x] { view->setCenter({x, 5}); },
                                  std::move(completion));
  }
  // Where the view is displayed at that time, as opposed to center(), which already holds the
  // target.
  double shownX(double now) const { return view->shownCenter(now).x; }

  ui::ViewPtr view;
};

TEST_F(AnimationTest, ChangesTakeTheirModelValuesAtOnce) {
  ui::View::animateWithDuration(0.4, [this] {
    view->setFrame(Rect(100, 50, 20, 30));
    view->setAlpha(0.25);
  });
  EXPECT_EQ(Rect(100, 50, 20, 30), view->frame());
  EXPECT_EQ(0.25, view->alpha());
  // Only the display starts where the view was.
  EXPECT_EQ(Rect(0, 0, 10, 10), view->shownFrame(0));
  EXPECT_EQ(1, view->shownAlpha(0));
  EXPECT_EQ(Rect(100, 50, 20, 30), view->shownFrame(0.4));
}

TEST_F(AnimationTest, EaseInOutIsSlowAtBothEndsAndHalfwayAtHalfTime) {
  moveTimed(1, 105);  // from x 5 to x 105
  EXPECT_DOUBLE_EQ(5, shownX(0));
  EXPECT_NEAR(55, shownX(0.5), 1e-6);
  EXPECT_LT(shownX(0.1), 5 + 10);    // under linear at the start
  EXPECT_GT(shownX(0.9), 105 - 10);  // over linear at the end
  // The progress at 0.25 and at 0.75 adds up to the whole way of 100 points, as the curve mirrors
  // itself around its middle.
  EXPECT_NEAR((shownX(0.25) - 5) + (shownX(0.75) - 5), 100, 1e-6);  // symmetric
  EXPECT_DOUBLE_EQ(105, shownX(1));
  EXPECT_DOUBLE_EQ(105, shownX(7));
}

TEST_F(AnimationTest, ASpringOvershootsALittleAndHasSettledAtItsEnd) {
  moveSpring(0.6, 0, 105);
  double highest = 5;
  // Samples each millisecond, both ends included, since the peak's time is not known beforehand.
  for (int ms = 0; ms <= 600; ++ms) highest = std::max(highest, shownX(ms / 1000.0));
  EXPECT_GT(highest, 105);
  EXPECT_LT(highest, 105 + 5);  // under 5 % of the 100 points travelled
  EXPECT_NEAR(105, shownX(0.59), 0.5);
  EXPECT_DOUBLE_EQ(105, shownX(0.6));
  EXPECT_DOUBLE_EQ(5, shownX(0));
}

TEST_F(AnimationTest, ADelayedAnimationShowsTheOldValueUntilItsDelayIsOver) {
  moveSpring(0.6, 0.2, 105);
  EXPECT_EQ(105, view->center().x);
  EXPECT_DOUBLE_EQ(5, shownX(0.1));
  EXPECT_DOUBLE_EQ(5, shownX(0.2));
  EXPECT_GT(shownX(0.5), 5);
  EXPECT_DOUBLE_EQ(105, shownX(0.8));
  // Starts as true, so the check below passes only if the call itself writes false.
  bool allows = true;
  EXPECT_TRUE(view->isAnimating(0.1, &allows));  // a delayed animation already holds the view
  EXPECT_FALSE(allows);
}

TEST_F(AnimationTest, ALaterAnimationTakesOverFromTheShownValue) {
  std::optional<bool> firstFinished;
  moveSpring(1, 0, 105, [&](bool finished) { firstFinished = finished; });
  RunLoop::main().advance(0.3);
  double shownWhenTakenOver = shownX(0.3);
  ASSERT_GT(shownWhenTakenOver, 5);
  ASSERT_LT(shownWhenTakenOver, 105);

  moveTimed(1, -95);
  // The first animation loses its only property to the second, so it completes at once, with
  // false.
  EXPECT_EQ(std::optional<bool>(false), firstFinished);
  EXPECT_EQ(1u, ui::Animator::shared().runningCount());
  EXPECT_DOUBLE_EQ(shownWhenTakenOver, shownX(0.3));
  // The second curve runs from the shown value to -95 between 0.3 and 1.3, so at 0.8 it is halfway
  // between the two.
  EXPECT_NEAR((shownWhenTakenOver + -95) / 2, shownX(0.8), 1e-6);
  EXPECT_DOUBLE_EQ(-95, shownX(1.3));
  EXPECT_EQ(-95, view->center().x);
}

TEST_F(AnimationTest, AChangeOutsideAnyAnimationEndsTheRunningOne) {
  std::optional<bool> finished;
  moveSpring(1, 0, 105, [&](bool done) { finished = done; });
  RunLoop::main().advance(0.3);
  // Set outside a block, the value shows immediately and the running animation is cut off; its
  // completion gets false.
  view->setCenter({40, 5});
  EXPECT_EQ(std::optional<bool>(false), finished);
  EXPECT_DOUBLE_EQ(40, shownX(0.3));
  EXPECT_FALSE(view->isAnimating(0.3));
  EXPECT_EQ(0u, ui::Animator::shared().runningCount());
}

TEST_F(AnimationTest, OtherPropertiesOfTheViewKeepAnimating) {
  ui::View::animateWithDuration(1, [this] {
    view->setCenter({105, 5});
    view->setAlpha(0);
  });
  RunLoop::main().advance(0.5);
  // Only the alpha animation ends. The centre, set in the same block, is still halfway from 5 to
  // 105 at 0.5 s.
  view->setAlpha(1);
  EXPECT_EQ(1, view->shownAlpha(0.5));
  EXPECT_NEAR(55, shownX(0.5), 1e-6);
}

TEST_F(AnimationTest, CompletionRunsOnceWhenTheClockPassesTheEnd) {
  int calls = 0;
  std::optional<bool> finished;
  moveSpring(0.6, 0, 105, [&](bool done) {
    ++calls;
    finished = done;
  });
  RunLoop::main().advance(0.5);
  EXPECT_EQ(0, calls);
  // Takes the clock to 0.7, past the end at 0.6. The later advance checks that the completion is
  // not called again.
  RunLoop::main().advance(0.2);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(std::optional<bool>(true), finished);
  EXPECT_EQ(0u, ui::Animator::shared().runningCount());
  RunLoop::main().advance(1);
  EXPECT_EQ(1, calls);
}

TEST_F(AnimationTest, AnAnimationWithoutDurationOrChangesCompletesAtOnce) {
  std::optional<bool> instant;
  ui::View::animateWithDuration(0, 0, 0.8, 1, 0, [this] { view->setCenter({105, 5}); },
                                [&](bool done) { instant = done; });
  EXPECT_EQ(std::optional<bool>(true), instant);
  EXPECT_DOUBLE_EQ(105, shownX(0));
  EXPECT_EQ(0u, ui::Animator::shared().runningCount());

  std::optional<bool> empty;
  // Nothing changes in the block, so there is nothing to wait for despite the duration of 1 s.
  ui::View::animateWithDuration(1, 0, 0.8, 1, 0, [] {}, [&](bool done) { empty = done; });
  EXPECT_EQ(std::optional<bool>(true), empty);
}

TEST_F(AnimationTest, TheAnimatorHoldsTheViewUntilTheAnimationEnds) {
  std::weak_ptr<ui::View> watched = view;
  moveSpring(0.6, 0, 105);
  // Drops the fixture's own reference, so that only the animator can keep the view alive.
  view.reset();
  RunLoop::main().advance(0.5);
  EXPECT_FALSE(watched.expired());
  // The clock reaches 0.6 exactly; an animation is over at its end time, not just after it.
  RunLoop::main().advance(0.1);
  EXPECT_TRUE(watched.expired());
}

// What a tool needs to say why a touch missed and how long to wait for a still screen.
TEST_F(AnimationTest, TellsUntilWhenAViewRefusesTouchesAndWhenTheNextAnimationEnds) {
  auto other = rt::make<ui::View>(Rect(0, 0, 10, 10));
  EXPECT_EQ(std::nullopt, ui::Animator::shared().nextEnd());
  moveSpring(0.6, 0.2, 105);
  // Runs to 1.5 s and so outlasts the spring, which shows that refusesTouchesUntil passes over it
  // while nextEnd does not.
  ui::View::animateWithDuration(1.5, 0, 1, 0, ui::kAnimationOptionAllowUserInteraction,
                                [this] { view->setAlpha(0.5); }, nullptr);
  ui::View::animateWithDuration(0.3, [&other] { other->setAlpha(0); });

  // The spring's delay counts; the allow-interaction alpha animation refuses nothing.
  EXPECT_EQ(std::optional(0.8), ui::Animator::shared().refusesTouchesUntil(*view, 0));
  EXPECT_EQ(std::nullopt, ui::Animator::shared().refusesTouchesUntil(*view, 0.8));
  EXPECT_EQ(std::optional(0.3), ui::Animator::shared().refusesTouchesUntil(*other, 0.1));
  EXPECT_EQ(std::optional(0.3), ui::Animator::shared().nextEnd());
  // At 0.5 the 0.3 s animation is gone and the spring's end, 0.2 + 0.6 = 0.8, is next. A further
  // second reaches 1.5, where the last one ends.
  RunLoop::main().advance(0.5);
  EXPECT_EQ(std::optional(0.8), ui::Animator::shared().nextEnd());
  RunLoop::main().advance(1);
  EXPECT_EQ(std::nullopt, ui::Animator::shared().nextEnd());
}

TEST_F(AnimationTest, AViewNotAnimatedIsNotHeld) {
  std::weak_ptr<ui::View> watched = view;
  moveSpring(0.6, 0, 105);
  view->setCenter({0, 0});  // ends the animation
  view.reset();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
