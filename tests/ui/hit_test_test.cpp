/*
 * Checks which view a touch lands on, in two ways. A table of cases changes one thing in a small
 * tagged tree, asks the root for the view at a point and compares tags; a separate test does the
 * same with animations ignored. A long row of subviews is then changed at random and compared with
 * a plain search written here. Time is passed to each search as a number, so nothing waits for a
 * clock. The animator is shared by the whole process, so tests reset it before they start.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <ostream>
#include <string>

#include "foundation/RunLoop.h"
#include "ui/Animator.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

using foundation::Point;
using foundation::Rect;

// The tree every case starts from (frames in the parent's coordinates, tags in brackets):
//
//   root [0] (0, 0, 320, 480)
//     back [1] (0, 0, 200, 200)
//       child [2] (10, 10, 50, 50)
//     front [3] (100, 100, 100, 100)      overlaps back from (100, 100) to (200, 200)
//     scroll [4] (0, 300, 320, 100)       content offset (50, 0)
//       item [5] (60, 10, 40, 40)         shows at root (10, 310) to (50, 350)
//     label [6] (200, 0, 100, 50)
struct HitTree {
  ui::ViewPtr root = rt::make<ui::View>(Rect(0, 0, 320, 480));
  ui::ViewPtr back = rt::make<ui::View>(Rect(0, 0, 200, 200));
  ui::ViewPtr child = rt::make<ui::View>(Rect(10, 10, 50, 50));
  ui::ViewPtr front = rt::make<ui::View>(Rect(100, 100, 100, 100));
  std::shared_ptr<ui::ScrollView> scroll = rt::make<ui::ScrollView>(Rect(0, 300, 320, 100));
  ui::ViewPtr item = rt::make<ui::View>(Rect(60, 10, 40, 40));
  std::shared_ptr<ui::Label> label = rt::make<ui::Label>(Rect(200, 0, 100, 50));

  HitTree() {
    // Listed in the order of the tags, so a view's place here is the number the cases expect.
    const ui::ViewPtr views[] = {root, back, child, front, scroll, item, label};
    for (long tag = 0; tag < 7; ++tag) views[tag]->setTag(tag);
    // The order of adding decides what lies on top: front comes after back, so it wins where they
    // overlap, as at (150, 150).
    root->addSubview(back);
    back->addSubview(child);
    root->addSubview(front);
    root->addSubview(scroll);
    scroll->addSubview(item);
    // With this offset a touch at root (20, 320) is at (70, 20) in the scroll view's content,
    // inside item, which spans x 60 to 100 and y 10 to 50.
    scroll->setContentOffset({50, 0});
    root->addSubview(label);
  }
};

// Starts an animation of the view's alpha over 1 s at time 0.
void startAlphaAnimation(ui::View& view, unsigned options) {
  // The final alpha of 0.5 is far above the 0.01 at which a view still takes touches, so a miss
  // halfway through is due to the animation and not to the fading.
  ui::View::animateWithDuration(1, 0, 1, 0, options, [&view] { view.setAlpha(0.5); }, nullptr);
}

// Lies outside the tags 0 to 6, so finding no view cannot be mistaken for finding the root.
constexpr long kNothing = -1;

struct HitCase {
  const char* what;
  // Null leaves the tree as built.
  std::function<void(HitTree&)> change;
  Point point;
  double now;
  long expectedTag;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

// A case's description as a test name: apostrophes dropped, each other run of characters that are not
// letters or digits one underscore.
std::string hitCaseName(const ::testing::TestParamInfo<HitCase>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) {
    if (*c == '\'') continue;
    // The cast is needed because isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      // A run gives one underscore and a leading one is dropped: "alpha 0.009 is invisible"
      // becomes alpha_0_009_is_invisible.
      name += '_';
    }
  }
  return name;
}

class HitTestTest : public ::testing::TestWithParam<HitCase> {
 protected:
  void SetUp() override {
    foundation::RunLoop::main().reset();
    ui::Animator::shared().reset();
  }
  // The test's tree is already destroyed here, so an animation a case left running must not stay
  // behind for the next test.
  void TearDown() override { ui::Animator::shared().reset(); }
};

TEST_P(HitTestTest, FindsTheViewThatTakesTheTouch) {
  const HitCase& c = GetParam();
  HitTree tree;
  if (c.change) c.change(tree);
  ui::View* hit = tree.root->hitTest(c.point, c.now);
  EXPECT_EQ(c.expectedTag, hit ? hit->tag() : kNothing);
}

// Right and bottom edges are exclusive: back and front both end at x = 200, so (200, 150) falls
// through to the root. Likewise child moved to (150, 150, 100, 100) covers (220, 220), but back
// ends at 200 and the search never enters it.
const HitCase kHitCases[] = {
    {"a plain subview takes the touch", nullptr, {20, 20}, 0, 2},
    {"a hidden view passes it to its parent", [](HitTree& t) { t.child->setHidden(true); }, {20, 20}, 0, 1},
    {"a hidden parent hides its subviews", [](HitTree& t) { t.back->setHidden(true); }, {20, 20}, 0, 0},
    {"interaction off", [](HitTree& t) { t.child->setUserInteractionEnabled(false); }, {20, 20}, 0, 1},
    {"interaction off on the parent", [](HitTree& t) { t.back->setUserInteractionEnabled(false); }, {20, 20}, 0, 0},
    {"alpha 0.009 is invisible", [](HitTree& t) { t.child->setAlpha(0.009); }, {20, 20}, 0, 1},
    {"alpha 0.01 is visible", [](HitTree& t) { t.child->setAlpha(0.01); }, {20, 20}, 0, 2},
    {"negative alpha is invisible", [](HitTree& t) { t.child->setAlpha(-1); }, {20, 20}, 0, 1},
    {"running animation without options", [](HitTree& t) { startAlphaAnimation(*t.child, 0); }, {20, 20}, 0.5, 1},
    {"running animation with allow-interaction",
     [](HitTree& t) { startAlphaAnimation(*t.child, ui::kAnimationOptionAllowUserInteraction); }, {20, 20}, 0.5, 2},
    {"animated parent blocks its subviews", [](HitTree& t) { startAlphaAnimation(*t.back, 0); }, {20, 20}, 0.5, 0},
    {"an ended animation blocks nothing", [](HitTree& t) { startAlphaAnimation(*t.child, 0); }, {20, 20}, 1, 2},
    {"outside the root", nullptr, {320, 10}, 0, kNothing},
    {"left of the root", nullptr, {-0.5, 10}, 0, kNothing},
    {"the right edge is outside", nullptr, {200, 150}, 0, 0},
    {"topmost of overlapping siblings first", nullptr, {150, 150}, 0, 3},
    {"re-adding moves a view to the top", [](HitTree& t) { t.root->addSubview(t.back); }, {150, 150}, 0, 1},
    {"a subview outside its parent's bounds is missed",
     [](HitTree& t) { t.child->setFrame(Rect(150, 150, 100, 100)); }, {220, 220}, 0, 0},
    {"the scroll offset shifts the subviews", nullptr, {20, 320}, 0, 5},
    {"where the item lies without the offset", nullptr, {70, 320}, 0, 4},
    {"scrolled back to the origin", [](HitTree& t) { t.scroll->setContentOffset({0, 0}); }, {70, 320}, 0, 5},
    {"labels take no touches", nullptr, {250, 20}, 0, 0},
    {"a label with interaction on", [](HitTree& t) { t.label->setUserInteractionEnabled(true); }, {250, 20}, 0, 6},
};

INSTANTIATE_TEST_SUITE_P(Cases, HitTestTest, ::testing::ValuesIn(kHitCases), hitCaseName);

// Ignoring animations, a touch finds what it would find on a still screen; the rest of the rules hold.
TEST(HitTestIgnoringAnimations, FindsTheViewAMovingViewHides) {
  foundation::RunLoop::main().reset();
  ui::Animator::shared().reset();
  HitTree tree;
  startAlphaAnimation(*tree.back, 0);
  EXPECT_EQ(tree.root.get(), tree.root->hitTest({20, 20}, 0.5));
  EXPECT_EQ(tree.child.get(), tree.root->hitTestIgnoringAnimations({20, 20}, 0.5));
  // Only animations are ignored, so a hidden child still gives way to its parent.
  tree.child->setHidden(true);
  EXPECT_EQ(tree.back.get(), tree.root->hitTestIgnoringAnimations({20, 20}, 0.5));
  ui::Animator::shared().reset();
}

}  // namespace

// A long row is searched through an index of its subviews' positions; whatever happens to the row, a
// touch must find what trying every subview, topmost first, finds.
class LongRowHitTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::Animator::shared().reset(); }

  // The subview that takes the point by trying them all.
  const ui::View* expectedHit(const Point& point) const {
    // Geometry alone decides here, which is enough because the changes below never hide, fade,
    // disable or nest a subview.
    if (!row->bounds().contains(point)) return nullptr;
    const auto& views = row->subviewList();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      if ((*it)->bounds().contains(row->convertToSubview(point, **it))) return it->get();
    }
    return row.get();
  }

  // The list must not be empty, or size() - 1 would wrap round. The pointer is returned by value,
  // so the view survives being removed from the row.
  ui::ViewPtr anyChild() {
    const auto& views = row->subviewList();
    return views[std::uniform_int_distribution<std::size_t>(0, views.size() - 1)(random)];
  }

  double anyX() { return std::uniform_real_distribution<double>(-100, 13100)(random); }

  // The fixed seed repeats the same changes, so a reported step can be reached again.
  std::mt19937 random{20261216};
  ui::ViewPtr row = rt::make<ui::View>(Rect(-50, 0, 13100, 100));
};

TEST_F(LongRowHitTest, FindsWhatTryingEverySubviewFinds) {
  // The subviews touch, each one's right edge being the next one's left, and fill 0 to 13000 of
  // the row's 13100.
  for (int i = 0; i < 200; ++i) row->addSubview(rt::make<ui::View>(Rect(i * 65.0, 10, 65, 65)));
  const std::function<void()> changes[] = {
      [&] { anyChild()->setCenter({anyX(), 40}); },
      [&] { anyChild()->setFrame(Rect(anyX(), 10, 130, 65)); },              // wider than any before
      [&] { anyChild()->setFrame(Rect(anyX(), 10, -65, 65)); },              // negative: takes nothing
      [&] { anyChild()->setFrame(Rect(NAN, 10, 65, 65)); },                  // no position at all
      [&] { anyChild()->setFrame(Rect(anyX(), 10, INFINITY, 65)); },
      [&] { anyChild()->setBounds(Rect(1e12, 0, 65, 65)); },                 // a far bounds origin
      [&] { anyChild()->setBounds(Rect(0, 0, 65, 65)); },
      [&] { anyChild()->removeFromSuperview(); },
      [&] { row->addSubview(anyChild()); },                                  // back on top
      [&] { row->addSubview(rt::make<ui::View>(Rect(anyX(), 10, 65, 65))); },
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(changes) - 1);
  for (int step = 0; step < 400; ++step) {
    changes[pick(random)]();
    ASSERT_FALSE(row->subviewList().empty());
    for (int probe = 0; probe < 20; ++probe) {
      // Every other probe lands exactly on a subview's edge, where rounding decides.
      ui::ViewPtr child = anyChild();
      // Of each four probes, two are random, one is on a right edge and one on a left edge. An
      // edge may be NaN or infinite after some changes, and both searches must agree even then.
      double x = probe % 2 ? child->frame().x() : anyX();
      if (probe % 4 == 1) x = child->frame().maxX();
      Point point{x, 40};
      ASSERT_EQ(expectedHit(point), row->hitTest(point, 0)) << "step " << step << ", x " << x;
    }
  }
}
