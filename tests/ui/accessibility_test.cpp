/*
 * Checks what a screen reader is told, first by a single view about itself and then by
 * ui::accessibilityElements about a whole window. Each walk case builds a fresh Tree, applies its
 * change if it has one, and compares label, frame and visibility, in order, at a chosen time. The
 * expected lists are mostly written as differences from the constants kTitle to kNote, so a row
 * shows what its change affects. Clock, animator and screen are shared by the whole process, so
 * the walk's fixture sets them anew before each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/AccessibilityElements.h"
#include "ui/Animator.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using foundation::Rect;

// --- what a view tells a screen reader of itself ---

struct DefaultsCase {
  const char* what;
  // Builds the view only when the case runs, so that no view exists during static initialisation
  // and none is shared between cases.
  std::function<ui::ViewPtr()> make;
  bool element;
  // No label (nullopt) and an empty label are different answers: a button without a title gives
  // the first, a button titled "" the second, and neither counts as an element.
  std::optional<std::string> label;
  ui::AccessibilityTraits traits;
};

// Passing nullopt sets no title at all, which the cases keep apart from an empty one.
std::shared_ptr<ui::Button> titled(std::optional<std::string> title) {
  auto button = rt::make<ui::Button>(Rect(0, 0, 10, 10));
  button->setTitle(std::move(title), ui::kControlStateNormal);
  return button;
}

std::shared_ptr<ui::Label> withText(std::optional<std::string> text) {
  auto label = rt::make<ui::Label>(Rect(0, 0, 10, 10));
  label->setText(std::move(text));
  return label;
}

TEST(AccessibilityDefaults, FollowTheViewsKindUntilSet) {
  using ui::kAccessibilityTraitButton;
  using ui::kAccessibilityTraitNone;
  using ui::kAccessibilityTraitStaticText;
  // The rows come in two groups: what a view's kind gives by default, then what explicit settings
  // do to it. Traits follow the kind even where the view is no element, so an untitled button
  // still reports the button trait.
  const DefaultsCase cases[] = {
      {"a plain view", [] { return rt::make<ui::View>(Rect(0, 0, 10, 10)); }, false, std::nullopt,
       kAccessibilityTraitNone},
      {"a button with a title", [] { return titled("OK"); }, true, "OK", kAccessibilityTraitButton},
      {"a button without a title", [] { return titled(std::nullopt); }, false, std::nullopt,
       kAccessibilityTraitButton},
      {"a button with an empty title", [] { return titled(""); }, false, "", kAccessibilityTraitButton},
      {"a label with text", [] { return withText("Ada"); }, true, "Ada", kAccessibilityTraitStaticText},
      {"a label without text", [] { return withText(std::nullopt); }, false, std::nullopt,
       kAccessibilityTraitStaticText},
      {"a label with empty text", [] { return withText(""); }, false, "", kAccessibilityTraitStaticText},
      {"a plain view made an element",
       [] {
         auto view = rt::make<ui::View>(Rect(0, 0, 10, 10));
         // A plain view has no label or traits to fall back on, so the case sets all three
         // properties and expects each back unchanged.
         view->setIsAccessibilityElement(true);
         view->setAccessibilityLabel("Card");
         view->setAccessibilityTraits(kAccessibilityTraitButton);
         return view;
       },
       true, "Card", kAccessibilityTraitButton},
      {"a label turned off",
       [] {
         auto label = withText("Ada");
         // Turning the element off changes that one answer; label and traits are still reported.
         label->setIsAccessibilityElement(false);
         return label;
       },
       false, "Ada", kAccessibilityTraitStaticText},
      {"a label's own label wins over its text, and a later text does not change it",
       [] {
         auto label = withText("Ada");
         label->setAccessibilityLabel("Ada Okafor");
         // The text changes after the label is set, which shows that the explicit label is kept
         // and not recomputed from the text.
         label->setText("Bea");
         return label;
       },
       true, "Ada Okafor", kAccessibilityTraitStaticText},
      {"a label set to nothing goes back to the title",
       [] {
         auto button = titled("OK");
         button->setAccessibilityLabel("Confirm");
         // Nullopt removes the explicit label, so the title "OK" shows through again. An empty
         // string would instead be a label of its own.
         button->setAccessibilityLabel(std::nullopt);
         return button;
       },
       true, "OK", kAccessibilityTraitButton},
      {"an untitled button made an element with traits of its own",
       [] {
         auto button = titled(std::nullopt);
         // Being an element can be forced without a label: the expected label stays nullopt, as
         // there is no title to take it from.
         button->setIsAccessibilityElement(true);
         button->setAccessibilityTraits(kAccessibilityTraitButton | kAccessibilityTraitStaticText);
         return button;
       },
       true, std::nullopt, kAccessibilityTraitButton | kAccessibilityTraitStaticText},
  };
  for (const DefaultsCase& c : cases) {
    // Names the case in the failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.what);
    ui::ViewPtr view = c.make();
    EXPECT_EQ(view->isAccessibilityElement(), c.element);
    EXPECT_EQ(view->accessibilityLabel(), c.label);
    EXPECT_EQ(view->accessibilityTraits(), c.traits);
    EXPECT_FALSE(view->accessibilityElementsHidden());
  }
}

// --- the walk of a window ---

// The tree every case starts from (frames in the parent's coordinates; where each shows in the window
// after the arrow):
//
//   window (320 x 568, portrait)
//     bar (0, 0, 320, 44)
//       title  label "Title"   (10, 12, 100, 20)
//       done   button "Done"   (260, 12, 50, 20)
//       far    button "Far"    (400, 12, 60, 20)    beyond the window's right edge
//     strip  scroll view (0, 100, 320, 60), clips to its bounds, content offset (100, 0)
//       left   button "Left"   (50, 10, 40, 40)   -> (-50, 110)   clipped away
//       middle button "Middle" (150, 10, 40, 40)  -> (50, 110)
//       right  button "Right"  (400, 10, 40, 40)  -> (300, 110)   partly inside
//     note   label "Note"      (10, 500, 300, 30)
struct Tree {
  // Members are initialised in the order they are declared, and the constructor then links them.
  // The named pointers let a case change one view directly, and they keep a view alive whatever
  // happens to its place in the tree.
  std::shared_ptr<ui::Window> window = rt::make<ui::Window>();
  ui::ViewPtr bar = rt::make<ui::View>(Rect(0, 0, 320, 44));
  std::shared_ptr<ui::Label> title = label("Title", Rect(10, 12, 100, 20));
  std::shared_ptr<ui::Button> done = button("Done", Rect(260, 12, 50, 20));
  std::shared_ptr<ui::Button> far = button("Far", Rect(400, 12, 60, 20));
  std::shared_ptr<ui::ScrollView> strip = rt::make<ui::ScrollView>(Rect(0, 100, 320, 60));
  std::shared_ptr<ui::Button> left = button("Left", Rect(50, 10, 40, 40));
  std::shared_ptr<ui::Button> middle = button("Middle", Rect(150, 10, 40, 40));
  std::shared_ptr<ui::Button> right = button("Right", Rect(400, 10, 40, 40));
  std::shared_ptr<ui::Label> note = label("Note", Rect(10, 500, 300, 30));

  Tree() {
    window->addSubview(bar);
    // The order of adding is the tree order, which decides between elements with the same top left
    // corner. Far lies outside bar as well as the window, but bar does not clip, so only the
    // window's edge hides it.
    for (const ui::ViewPtr& view : {ui::ViewPtr(title), ui::ViewPtr(done), ui::ViewPtr(far)})
      bar->addSubview(view);
    window->addSubview(strip);
    strip->setClipsToBounds(true);
    for (const ui::ViewPtr& view : {ui::ViewPtr(left), ui::ViewPtr(middle), ui::ViewPtr(right)})
      strip->addSubview(view);
    // The offset is subtracted from the subviews' positions: middle shows at x 0 + 150 - 100 = 50
    // and y 100 + 10 = 110.
    strip->setContentOffset({100, 0});
    window->addSubview(note);
  }

  static std::shared_ptr<ui::Label> label(const char* text, const Rect& frame) {
    auto view = rt::make<ui::Label>(frame);
    view->setText(std::string(text));
    return view;
  }
  static std::shared_ptr<ui::Button> button(const char* title, const Rect& frame) {
    auto view = rt::make<ui::Button>(frame);
    view->setTitle(std::string(title), ui::kControlStateNormal);
    return view;
  }
};

// One element as the walk should report it, with the frame in window coordinates. An element that
// cannot be seen is still listed, with visible false; only elements that are left out altogether
// are missing from a case's list.
struct Expected {
  std::string label;
  Rect frame;
  bool visible;
};

struct WalkCase {
  const char* what;
  // May be null, for the tree as built.
  std::function<void(Tree&)> change;
  // The time in seconds handed to the walk. The clock itself stays at 0, where the animations of a
  // case start, so 0.5 means halfway through a one second animation.
  double now;
  std::vector<Expected> expected;
};

// Googletest finds this by argument type and uses it to print the parameter; without it, the
// output would be the bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.what;
}

// Turns a description into a name googletest accepts: letters, digits and underscores. Apostrophes
// vanish and any other run becomes one underscore, so "landscape: the window" gives
// "landscape_the_window". Two descriptions must not reduce to the same name, because googletest
// requires the names in a suite to be unique.
std::string testName(const ::testing::TestParamInfo<WalkCase>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) {
    if (*c == '\'') continue;
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

// A still clock at 0 and the iPhone 5's screen.
class AccessibilityWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::RunLoop::main().reset();
    ui::Animator::shared().reset();
    // The window is made without a frame, so the 320 by 568 that the cases count on comes from
    // this device.
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iphone5"));
  }
  // The moving and fading cases never advance the clock, so their animations are still running
  // here. Resetting drops them, and with them the animator's hold on the views of a tree that is
  // gone.
  void TearDown() override { ui::Animator::shared().reset(); }
};

class AccessibilityWalkTest : public AccessibilityWalk, public ::testing::WithParamInterface<WalkCase> {};

// Reading order is the top edge first, then the left edge, then tree order. The walk's result is
// cut down to the three compared fields; views and traits have a test of their own below.
TEST_P(AccessibilityWalkTest, ListsTheElementsInReadingOrder) {
  const WalkCase& c = GetParam();
  Tree tree;
  if (c.change) c.change(tree);
  std::vector<Expected> walked;
  for (const ui::AccessibilityElement& element : ui::accessibilityElements(*tree.window, c.now)) {
    walked.push_back({element.label, element.frame, element.visible});
  }
  // An assertion, not an expectation, because the loop below indexes both lists with the same k.
  ASSERT_EQ(walked.size(), c.expected.size());
  for (std::size_t k = 0; k < walked.size(); ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    EXPECT_EQ(walked[k].label, c.expected[k].label);
    // Positions pass through offsets and animation curves, so they get a tolerance for rounding.
    // No case changes a size on the way, so sizes must match exactly.
    EXPECT_NEAR(walked[k].frame.x(), c.expected[k].frame.x(), 1e-9);
    EXPECT_NEAR(walked[k].frame.y(), c.expected[k].frame.y(), 1e-9);
    EXPECT_EQ(walked[k].frame.size, c.expected[k].frame.size);
    EXPECT_EQ(walked[k].visible, c.expected[k].visible);
  }
}

// The elements of the unchanged tree, in reading order. They stand before kWalkCases because that
// table copies them while it is initialised, and globals of one source file are initialised from
// top to bottom.
const Expected kTitle{"Title", Rect(10, 12, 100, 20), true};
const Expected kDone{"Done", Rect(260, 12, 50, 20), true};
const Expected kFar{"Far", Rect(400, 12, 60, 20), false};
const Expected kLeft{"Left", Rect(-50, 110, 40, 40), false};
const Expected kMiddle{"Middle", Rect(50, 110, 40, 40), true};
const Expected kRight{"Right", Rect(300, 110, 40, 40), true};
const Expected kNote{"Note", Rect(10, 500, 300, 30), true};

// Takes a copy, so the shared constant stays as it is.
Expected invisible(Expected e) {
  e.visible = false;
  return e;
}

// The same element with another window frame and visibility; the label is kept.
Expected at(Expected e, const Rect& frame, bool visible) {
  e.frame = frame;
  e.visible = visible;
  return e;
}

// Moves the view's centre to x over 1 s with the ease-in-out curve, from time 0.
void slide(ui::View& view, double x) {
  // The x is a centre in the parent's coordinates. Middle starts at 150 + 20 = 170; sent to 620 it
  // is at 395 after 0.5 s, so its left edge shows at 395 - 20 - 100 = 275, before right at 300.
  // After 1 s the edge is at 500, so it is listed after right and lies outside the window.
  ui::View::animateWithDuration(1, [&view, x] { view.setCenter({x, view.center().y}); });
}

// Visibility needs some overlap with the window and with each clipping ancestor, and an opacity of
// at least 0.01 along the ancestry. Touching is not overlap: a note at y 568 is invisible in a
// window 568 high. In landscape the window is 568 by 320, so far at x 400 appears and note at y
// 500 disappears.
const WalkCase kWalkCases[] = {
    {"as built", nullptr, 0, {kTitle, kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"a clipping ancestor hides what lies outside it inside the window",
     [](Tree& t) { t.strip->setFrame(Rect(60, 100, 200, 60)); },
     0,
     {kTitle, kDone, kFar, at(kLeft, Rect(10, 110, 40, 40), false), at(kMiddle, Rect(110, 110, 40, 40), true),
      at(kRight, Rect(360, 110, 40, 40), false), kNote}},
    {"without clipping only the window's edges count",
     [](Tree& t) {
       // Strip now covers x 60 to 260. Left shows at 60 + 50 - 100 = 10 to 50, outside strip but
       // inside the window, so it is visible only because clipping is off. Right lands at 360,
       // beyond the window either way.
       t.strip->setFrame(Rect(60, 100, 200, 60));
       t.strip->setClipsToBounds(false);
     },
     0,
     {kTitle, kDone, kFar, at(kLeft, Rect(10, 110, 40, 40), true), at(kMiddle, Rect(110, 110, 40, 40), true),
      at(kRight, Rect(360, 110, 40, 40), false), kNote}},
    {"a clipping ancestor of no size hides everything in it",
     [](Tree& t) { t.strip->setFrame(Rect(0, 100, 0, 60)); },
     0,
     {kTitle, kDone, kFar, invisible(kLeft), invisible(kMiddle), invisible(kRight), kNote}},
    {"scrolled back to the start",
     [](Tree& t) {
       // Without the offset the frames are those in strip: left appears at 50 and right, at 400,
       // leaves the window.
       t.strip->setContentOffset({0, 0});
     },
     0,
     {kTitle, kDone, kFar, at(kLeft, Rect(50, 110, 40, 40), true), at(kMiddle, Rect(150, 110, 40, 40), true),
      at(kRight, Rect(400, 110, 40, 40), false), kNote}},
    {"a transparent ancestor",
     [](Tree& t) { t.bar->setAlpha(0.009); },
     0,
     {invisible(kTitle), invisible(kDone), kFar, kLeft, kMiddle, kRight, kNote}},
    {"opacities multiply along the ancestry",
     [](Tree& t) {
       // Title comes to 0.1 x 0.05 = 0.005 and is hidden, though each factor alone would show.
       // Done has only bar's 0.1 and stays visible.
       t.bar->setAlpha(0.1);
       t.title->setAlpha(0.05);
     },
     0,
     {invisible(kTitle), kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"a product of 0.01 still shows",
     [](Tree& t) {
       t.bar->setAlpha(0.1);
       t.title->setAlpha(0.1);
     },
     0,
     {kTitle, kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"opacity above 1 counts as 1",
     [](Tree& t) {
       // Uncapped, the product would be 5 x 0.005 = 0.025 and title would show. With bar counted
       // as 1 it is 0.005, below the limit.
       t.bar->setAlpha(5);
       t.title->setAlpha(0.005);
     },
     0,
     {invisible(kTitle), kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"a hidden ancestor keeps its elements listed, invisible",
     [](Tree& t) { t.bar->setHidden(true); },
     0,
     {invisible(kTitle), invisible(kDone), kFar, kLeft, kMiddle, kRight, kNote}},
    {"a hidden window",
     [](Tree& t) { t.window->setHidden(true); },
     0,
     {invisible(kTitle), invisible(kDone), kFar, invisible(kLeft), invisible(kMiddle), invisible(kRight),
      invisible(kNote)}},
    {"elements hidden leaves the subtree out",
     [](Tree& t) { t.bar->setAccessibilityElementsHidden(true); },
     0,
     {kLeft, kMiddle, kRight, kNote}},
    {"elements hidden on an element leaves it out",
     [](Tree& t) { t.done->setAccessibilityElementsHidden(true); },
     0,
     {kTitle, kFar, kLeft, kMiddle, kRight, kNote}},
    {"an element covers the elements inside it",
     [](Tree& t) {
       // Once bar is an element, the walk reports it and does not go into it, so title, done and
       // far are missing from the list.
       t.bar->setIsAccessibilityElement(true);
       t.bar->setAccessibilityLabel("Bar");
     },
     0,
     {{"Bar", Rect(0, 0, 320, 44), true}, kLeft, kMiddle, kRight, kNote}},
    {"a label turned off is no element",
     [](Tree& t) { t.title->setIsAccessibilityElement(false); },
     0,
     {kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"an element without a label reads as empty",
     [](Tree& t) { t.note->setAccessibilityLabel(""); },
     0,
     {kTitle, kDone, kFar, kLeft, kMiddle, kRight, {"", kNote.frame, true}}},
    {"below the window",
     [](Tree& t) { t.note->setFrame(Rect(10, 570, 300, 30)); },
     0,
     {kTitle, kDone, kFar, kLeft, kMiddle, kRight, at(kNote, Rect(10, 570, 300, 30), false)}},
    {"touching the window's bottom edge from outside",
     [](Tree& t) { t.note->setFrame(Rect(10, 568, 300, 30)); },
     0,
     {kTitle, kDone, kFar, kLeft, kMiddle, kRight, at(kNote, Rect(10, 568, 300, 30), false)}},
    {"landscape: the window is 568 wide and 320 high",
     [](Tree& t) { t.window->setInterfaceOrientation(3); },
     0,
     {kTitle, kDone, at(kFar, kFar.frame, true), kLeft, kMiddle, kRight, invisible(kNote)}},
    {"the top edge comes before the left edge",
     [](Tree& t) { t.far->setFrame(Rect(0, 11, 60, 20)); },
     0,
     {at(kFar, Rect(0, 11, 60, 20), true), kTitle, kDone, kLeft, kMiddle, kRight, kNote}},
    {"ties keep tree order",
     [](Tree& t) { t.done->setFrame(Rect(10, 12, 50, 20)); },
     0,
     {kTitle, at(kDone, Rect(10, 12, 50, 20), true), kFar, kLeft, kMiddle, kRight, kNote}},
    {"ties follow the tree when it changes",
     [](Tree& t) {
       // Done takes title's top left corner, so only tree order separates them. Adding title again
       // moves it behind done and far, and the two swap places compared with the case above.
       t.done->setFrame(Rect(10, 12, 50, 20));
       t.bar->addSubview(t.title);  // now above done
     },
     0,
     {at(kDone, Rect(10, 12, 50, 20), true), kTitle, kFar, kLeft, kMiddle, kRight, kNote}},
    {"ties across branches keep tree order",
     [](Tree& t) { t.note->setFrame(Rect(10, 12, 300, 30)); },
     0,
     {kTitle, at(kNote, Rect(10, 12, 300, 30), true), kDone, kFar, kLeft, kMiddle, kRight}},
    {"a moving view shows where it is at the moment",
     [](Tree& t) { slide(*t.middle, 620); },
     0.5,
     {kTitle, kDone, kFar, kLeft, at(kMiddle, Rect(275, 110, 40, 40), true), kRight, kNote}},
    {"and where it ends",
     [](Tree& t) { slide(*t.middle, 620); },
     1,
     {kTitle, kDone, kFar, kLeft, kRight, at(kMiddle, Rect(500, 110, 40, 40), false), kNote}},
    {"a fading ancestor",
     [](Tree& t) { ui::View::animateWithDuration(1, [&t] { t.bar->setAlpha(0); }); },
     0.5,
     {kTitle, kDone, kFar, kLeft, kMiddle, kRight, kNote}},
    {"a faded ancestor",
     [](Tree& t) { ui::View::animateWithDuration(1, [&t] { t.bar->setAlpha(0); }); },
     1,
     {invisible(kTitle), invisible(kDone), kFar, kLeft, kMiddle, kRight, kNote}},
};

// The last argument replaces googletest's numbered names with the descriptions.
INSTANTIATE_TEST_SUITE_P(Cases, AccessibilityWalkTest, ::testing::ValuesIn(kWalkCases), testName);

// With the tree as built the order is title, done, far, left, middle, right, note, hence the
// indices 0, 1 and 6. The elements carry raw view pointers, so tree must stay alive while they are
// compared.
TEST_F(AccessibilityWalk, NamesEachElementsViewAndTraits) {
  Tree tree;
  std::vector<ui::AccessibilityElement> elements = ui::accessibilityElements(*tree.window, 0);
  ASSERT_EQ(elements.size(), 7u);
  EXPECT_EQ(elements[0].view, tree.title.get());
  EXPECT_EQ(elements[0].traits, ui::kAccessibilityTraitStaticText);
  EXPECT_EQ(elements[1].view, tree.done.get());
  EXPECT_EQ(elements[1].traits, ui::kAccessibilityTraitButton);
  EXPECT_EQ(elements[6].view, tree.note.get());
}

}  // namespace
