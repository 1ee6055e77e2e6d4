/*
 * Checks the view tree and its geometry, and how scrolling, taps, rotation, view loading and URL
 * opening reach their receivers. Messages that the toolkit sends through the runtime land in
 * methods added to a class registered here, which append to one global list that the tests compare
 * with what they expect. Tests that count messages clear that list first, since it outlives them.
 * The run loop and the animator are shared too, and the fixture resets them, while the screen's
 * device and the application's handlers are set by the tests that need particular ones.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/URL.h"
#include "runtime/Runtime.h"
#include "ui/Toolkit.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// The animator is reset on both sides of a test because a move still running there changes which
// view a tap hits.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::RunLoop::main().reset();
    ui::Animator::shared().reset();
  }
  void TearDown() override { ui::Animator::shared().reset(); }
};

// Messages received by the test's runtime objects: selector and argument.
struct Received {
  std::string selector;
  // Not owned and used only to compare identity, so an entry does not keep a sender alive.
  rt::Object* argument;
};
std::vector<Received> received;

// The parameters after the selector must match the types given to class_addMethod: one object
// here, none in the function below, which records a null argument instead.
void recordWithArgument(rt::Object*, rt::SEL cmd, rt::Object* argument) { received.push_back({rt::sel_getName(cmd), argument}); }
void recordWithoutArgument(rt::Object*, rt::SEL cmd) { received.push_back({rt::sel_getName(cmd), nullptr}); }

// A class answering scrollViewDidScroll:, pressed: and pressedNow.
rt::Class* listenerClass() {
  // The static initialiser registers the class name once per process, however many tests ask for
  // the class.
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ToolkitTestListener", rt::Object::staticClass());
    rt::class_addMethod<void, rt::Object*>(c, rt::sel_registerName("scrollViewDidScroll:"), &recordWithArgument);
    rt::class_addMethod<void, rt::Object*>(c, rt::sel_registerName("pressed:"), &recordWithArgument);
    rt::class_addMethod<void>(c, rt::sel_registerName("pressedNow"), &recordWithoutArgument);
    return c;
  }();
  return cls;
}

TEST_F(ToolkitTest, SubviewsAreOrderedWithTheLastAddedOnTop) {
  auto parent = rt::make<ui::View>();
  auto other = rt::make<ui::View>();
  auto a = rt::make<ui::View>();
  auto b = rt::make<ui::View>();
  parent->addSubview(a);
  parent->addSubview(b);
  auto snapshot = parent->subviews();
  EXPECT_EQ((std::vector<ui::ViewPtr>{a, b}), snapshot);
  EXPECT_EQ(parent, a->superview());

  parent->addSubview(a);  // again: moves to the top
  EXPECT_EQ((std::vector<ui::ViewPtr>{b, a}), parent->subviews());
  EXPECT_EQ((std::vector<ui::ViewPtr>{a, b}), snapshot);  // a snapshot does not follow

  other->addSubview(a);  // moves from its former parent
  EXPECT_EQ((std::vector<ui::ViewPtr>{b}), parent->subviews());
  EXPECT_EQ(other, a->superview());

  a->removeFromSuperview();
  a->removeFromSuperview();  // detached: harmless
  EXPECT_EQ(nullptr, a->superview());
  EXPECT_TRUE(other->subviews().empty());

  // No cycles: a view is never its own descendant.
  parent->addSubview(parent);
  // b is already a child of parent, so accepting this would close a loop. The refused call must
  // also leave b where it was.
  b->addSubview(parent);
  parent->addSubview(nullptr);
  EXPECT_EQ(nullptr, parent->superview());
  EXPECT_EQ((std::vector<ui::ViewPtr>{b}), parent->subviews());
}

// The list gives removed first subviews' slots back in bulk; whatever the order of removals and
// additions, it must read as a plain list would.
TEST_F(ToolkitTest, SubviewsKeepTheirOrderThroughRemovalsAnywhere) {
  // A fixed seed makes each run take the same steps, so a failing step number can be reproduced.
  std::mt19937 random(7);
  auto parent = rt::make<ui::View>();
  std::vector<ui::ViewPtr> expected;
  for (int step = 0; step < 3000; ++step) {
    std::size_t size = expected.size();
    int choice = static_cast<int>(random() % 10);
    // Of the ten choices, 0 to 3 add a view, 4 to 6 remove the first, 7 and 8 the last, and 9 one
    // at a random index. Removals outnumber additions, so the list keeps returning to empty, where
    // adding is the only possible step.
    if (size == 0 || choice < 4) {
      auto view = rt::make<ui::View>();
      parent->addSubview(view);
      expected.push_back(view);
    } else {
      // Mostly the first, as when a row is emptied; else the last or one in between.
      std::size_t index = choice < 7 ? 0 : choice < 9 ? size - 1 : random() % size;
      expected[index]->removeFromSuperview();
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Compared after each step and fatal, so the step reported is the first at which the two lists
    // differ.
    ASSERT_EQ(expected, parent->subviews()) << "step " << step;
  }
  for (const ui::ViewPtr& view : parent->subviews()) EXPECT_EQ(parent, view->superview());
}

TEST_F(ToolkitTest, ParentsOwnTheirSubviewsAndSubviewsDoNotOwnTheirParents) {
  auto parent = rt::make<ui::View>();
  std::weak_ptr<ui::View> child;
  {
    // The inner scope drops the test's own reference, leaving the parent as the only owner of the
    // child.
    auto made = rt::make<ui::View>();
    child = made;
    parent->addSubview(made);
  }
  EXPECT_FALSE(child.expired());
  std::weak_ptr<ui::View> watchedParent = parent;
  parent.reset();
  EXPECT_TRUE(watchedParent.expired());
  EXPECT_TRUE(child.expired());
}

TEST_F(ToolkitTest, GeometryIsACentreAndBounds) {
  auto view = rt::make<ui::View>(Rect(10, 20, 100, 50));
  // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
  EXPECT_EQ(Point(60, 45), view->center());
  EXPECT_EQ(Rect(0, 0, 100, 50), view->bounds());

  view->setCenter({0, 0});
  EXPECT_EQ(Rect(-50, -25, 100, 50), view->frame());
  view->setBounds(Rect(5, 5, 20, 10));  // the size changes about the centre
  // The centre stays at (0, 0), so the frame starts at minus half the new size. The bounds' origin
  // of (5, 5) does not move the frame.
  EXPECT_EQ(Rect(-10, -5, 20, 10), view->frame());
  EXPECT_EQ(Point(5, 5), view->bounds().origin);

  const double alphas[] = {-0.5, 0, 0.3, 1, 1.7};
  for (double alpha : alphas) {
    view->setAlpha(alpha);
    EXPECT_EQ(alpha, view->alpha());  // passed on unclamped
  }
  view->setTag(-3);
  EXPECT_EQ(-3, view->tag());
}

TEST_F(ToolkitTest, ConvertingIntoAScrollViewAddsItsContentOffset) {
  auto root = rt::make<ui::View>(Rect(0, 0, 320, 480));
  auto scroll = rt::make<ui::ScrollView>(Rect(10, 100, 300, 80));
  auto item = rt::make<ui::View>(Rect(200, 10, 50, 50));
  root->addSubview(scroll);
  scroll->addSubview(item);
  scroll->setContentOffset({150, 0});
  // The scroll view's origin is subtracted and its offset added: 50 - 10 + 150 = 190 and 120 - 100
  // + 0 = 20.
  EXPECT_EQ(Point(190, 20), root->convertToSubview({50, 120}, *scroll));
  // A point outside the target still converts, here to a negative x: 190 - 200 = -10.
  EXPECT_EQ(Point(-10, 10), scroll->convertToSubview({190, 20}, *item));
  // The way back takes the offset off again: 0 + 200 - 150 + 10 = 60 and 10 - 0 + 100 = 110.
  EXPECT_EQ(Point(60, 110), item->convertToRoot({0, 0}));
}

TEST_F(ToolkitTest, AScrollViewTellsItsDelegateThroughTheRuntime) {
  auto scroll = rt::make<ui::ScrollView>(Rect(0, 0, 320, 100));
  rt::Id delegate = rt::makeOfClass<rt::Object>(listenerClass());
  scroll->setDelegate(delegate);
  received.clear();

  scroll->setContentOffset({0, 12});
  EXPECT_EQ(Point(0, 12), scroll->contentOffset());
  EXPECT_EQ(Point(0, 12), scroll->bounds().origin);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("scrollViewDidScroll:", received[0].selector);
  EXPECT_EQ(scroll.get(), received[0].argument);

  scroll->setContentOffset({0, 12});  // unchanged: no report
  EXPECT_EQ(1u, received.size());

  scroll->setScrollEnabled(false);
  // Disabling scrolling refuses the user's scroll, which returns false, moves nothing and sends no
  // report; the count of 2 below includes only the accepted one.
  EXPECT_FALSE(scroll->userScrollTo({0, 40}));
  EXPECT_EQ(Point(0, 12), scroll->contentOffset());
  scroll->setScrollEnabled(true);
  EXPECT_TRUE(scroll->userScrollTo({0, 40}));
  EXPECT_EQ(2u, received.size());

  // The delegate is weak, and one that does not answer is simply not told.
  std::weak_ptr<rt::Object> watched = delegate;
  delegate.reset();
  EXPECT_TRUE(watched.expired());
  scroll->setContentOffset({0, 0});
  scroll->setDelegate(rt::make<rt::Object>());
  scroll->setContentOffset({0, 5});
  EXPECT_EQ(2u, received.size());
}

TEST_F(ToolkitTest, ButtonsSendTheirActionsOnTouchUpInside) {
  auto button = rt::make<ui::Button>(Rect(0, 0, 40, 40));
  rt::Id target = rt::makeOfClass<rt::Object>(listenerClass());
  button->addTarget(target, rt::sel_registerName("pressed:"), ui::kControlEventTouchUpInside);
  button->addTarget(target, rt::sel_registerName("pressedNow"), ui::kControlEventTouchUpInside);
  button->addTarget(target, rt::sel_registerName("pressed:"), 1u);  // touch down: merged, never sent here
  received.clear();

  button->touchUpInside();
  // Actions arrive in the order they were added, and one target may have several for the same
  // event.
  ASSERT_EQ(2u, received.size());
  EXPECT_EQ("pressed:", received[0].selector);
  EXPECT_EQ(button.get(), received[0].argument);
  EXPECT_EQ("pressedNow", received[1].selector);
  EXPECT_EQ(nullptr, received[1].argument);

  button->touchUpInside();  // on each tap
  EXPECT_EQ(4u, received.size());

  button->setEnabled(false);
  button->touchUpInside();
  EXPECT_EQ(4u, received.size());
  button->setEnabled(true);

  // Targets are weak: a target that is gone receives nothing.
  std::weak_ptr<rt::Object> watched = target;
  target.reset();
  EXPECT_TRUE(watched.expired());
  button->touchUpInside();
  EXPECT_EQ(4u, received.size());
}

TEST_F(ToolkitTest, ButtonsKeepTheNormalStatesLook) {
  auto button = rt::make<ui::Button>();
  button->setTitle("AB", ui::kControlStateNormal);
  button->setTitle("ignored", 1);
  button->setTitleColor(ui::Color::whiteColor(), ui::kControlStateNormal);
  EXPECT_EQ(std::optional<std::string>("AB"), button->titleForState(ui::kControlStateNormal));
  EXPECT_EQ(std::optional<ui::Color>(ui::Color::whiteColor()), button->titleColorForState(ui::kControlStateNormal));
  EXPECT_TRUE(button->adjustsImageWhenHighlighted());
  button->setAdjustsImageWhenHighlighted(false);
  EXPECT_FALSE(button->adjustsImageWhenHighlighted());
}

TEST_F(ToolkitTest, AWindowTapHitsTheTopmostViewAndSendsItsActions) {
  auto window = rt::make<ui::Window>();
  auto button = rt::make<ui::Button>(Rect(100, 100, 60, 60));
  auto label = rt::make<ui::Label>(Rect(0, 40, 60, 20));  // over the button's lower part
  button->addSubview(label);
  window->addSubview(button);
  rt::Id target = rt::makeOfClass<rt::Object>(listenerClass());
  button->addTarget(target, rt::sel_registerName("pressed:"), ui::kControlEventTouchUpInside);
  received.clear();

  // The label covers y 140 to 160 in the window, so the tap falls at (20, 10) inside it and passes
  // through to the button beneath.
  EXPECT_EQ(button, window->tap({120, 150}, 0));  // on the label, which takes no touches
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(button.get(), received[0].argument);

  // A point on no subview hits the window itself, while one outside its bounds hits nothing.
  EXPECT_EQ(window, window->tap({10, 10}, 0));
  EXPECT_EQ(nullptr, window->tap({-1, 10}, 0));
  EXPECT_EQ(1u, received.size());

  // A button in a spring move without options takes no touches until the move is over.
  ui::View::animateWithDuration(0.6, 0, 0.8, 1, 0, [&] { button->setCenter({130, 131}); }, nullptr);
  // The move shifts the button by one point, from centre (130, 130), so this point lies on it at
  // both ends. Only the move still running at 0.3 of its 0.6 seconds sends the tap to the window.
  EXPECT_EQ(window, window->tap({130, 131}, 0.3));
  EXPECT_EQ(button, window->tap({130, 131}, 0.6));
  EXPECT_EQ(2u, received.size());
}

TEST_F(ToolkitTest, RotatingTheWindowSwapsItsBoundsButNotTheScreens) {
  // Set before the window is made, since a window created without a frame takes its size from the
  // screen.
  ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iphone5"));
  auto window = rt::make<ui::Window>();
  auto controller = rt::make<ui::ViewController>();
  window->setRootViewController(controller);
  EXPECT_EQ(Rect(0, 0, 320, 568), window->bounds());

  // 3 and 4 are the wide orientations, 2 and 1 the tall ones. Going from 3 to 4 and from 2 to 1
  // must keep the size, which catches code that swaps the sides on each change.
  const int orientations[] = {3, 4, 2, 1};
  const Size sizes[] = {{568, 320}, {568, 320}, {320, 568}, {320, 568}};
  for (int i = 0; i < 4; ++i) {
    window->setInterfaceOrientation(orientations[i]);
    EXPECT_EQ(sizes[i], window->bounds().size) << orientations[i];
    EXPECT_EQ(window->bounds(), controller->view()->frame()) << orientations[i];
    EXPECT_EQ(Rect(0, 0, 320, 568), ui::Screen::main().bounds());
  }

  auto next = rt::make<ui::ViewController>();
  ui::ViewPtr oldView = controller->view();
  window->setRootViewController(next);
  EXPECT_EQ(nullptr, oldView->superview());
  EXPECT_EQ(window, next->view()->superview());
}

TEST_F(ToolkitTest, ScreenProfilesArePortraitInPoints) {
  struct Device {
    const char* name;
    Size points;
  };
  const Device devices[] = {{"iphone4", {320, 480}}, {"iphone5", {320, 568}}, {"ipad", {768, 1024}}};
  for (const Device& device : devices) {
    const ui::DeviceProfile* profile = ui::Screen::deviceNamed(device.name);
    ASSERT_NE(nullptr, profile) << device.name;
    EXPECT_EQ(device.points, profile->points) << device.name;
    EXPECT_EQ(2, profile->scale) << device.name;
  }
  // An unknown name gives null, so a result must be checked before it is dereferenced.
  EXPECT_EQ(nullptr, ui::Screen::deviceNamed("iphone6"));
}

// Set by each run of loadCustomView, so it shows both which view was loaded and whether loading
// ran again.
ui::ViewPtr loadedView;
void loadCustomView(rt::Object* self, rt::SEL) {
  loadedView = rt::make<ui::ScrollView>(Rect(0, 0, 10, 10));
  // The cast holds because the class this method is added to derives from ViewController and its
  // instance is made as one.
  static_cast<ui::ViewController*>(self)->setView(loadedView);
}

TEST_F(ToolkitTest, AControllerLoadsItsViewOnceThroughTheRuntime) {
  rt::Class* cls = rt::registerClass("ToolkitTestController", ui::ViewController::staticClass());
  rt::class_addMethod<void>(cls, rt::sel_registerName("loadView"), &loadCustomView);
  auto controller = rt::makeOfClass<ui::ViewController>(cls);
  EXPECT_FALSE(controller->isViewLoaded());
  ui::ViewPtr view = controller->view();
  EXPECT_EQ(loadedView, view);
  // Cleared as a marker: a second load would fill it again, and the check below would fail.
  loadedView = nullptr;
  EXPECT_EQ(view, controller->view());
  EXPECT_EQ(nullptr, loadedView);

  auto plain = rt::make<ui::ViewController>();
  // Without a loadView of its own, a controller gets a view the size of the screen. The screen's
  // current bounds are used because the device is shared and another test changes it.
  EXPECT_EQ(ui::Screen::main().bounds(), plain->view()->frame());
}

TEST_F(ToolkitTest, OpeningAURLRecordsItAndHandsItToItsSchemesHandler) {
  auto& application = ui::Application::shared();
  application.clearOpenedURLs();
  application.clearHandlers();
  std::vector<std::string> handled;
  application.setHandler("tel", [&](const foundation::URL& url) {
    handled.push_back(url.absoluteString());
    return true;
  });

  EXPECT_TRUE(application.openURL(foundation::URL::URLWithString("tel:123")));
  // A URL whose scheme has no handler returns false but is still recorded; a null URL returns
  // false and leaves no record.
  EXPECT_FALSE(application.openURL(foundation::URL::URLWithString("mailto:a@b.c")));
  EXPECT_FALSE(application.openURL(nullptr));
  EXPECT_EQ((std::vector<std::string>{"tel:123"}), handled);
  EXPECT_EQ((std::vector<std::string>{"tel:123", "mailto:a@b.c"}), application.openedURLs());
  // The handler captures the local list by reference, so it must leave the shared application
  // before this test returns.
  application.clearHandlers();
  application.clearOpenedURLs();
}

}  // namespace
