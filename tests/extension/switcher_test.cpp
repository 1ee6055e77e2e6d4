// The switcher hooks through the host: activation, where the slider and the card container go and
// how fast, fading while a card is dragged, a new root view controller and dismissal. The log lines
// are checked by tests/scenarios/log-lines.scenario.
#include <cmath>
#include <limits>

#include "switcher_fixture.h"

using foundation::Value;

namespace {

// The centre of the slider's first frame, which is 120 high with its top at -120: -120 + 120 / 2 =
// -60. A slider that was never shown or hidden is still here, which tells it apart from one hidden
// at -80.
constexpr double kSliderStartY = -60;
constexpr double kHiddenY = -80;
constexpr double kShownY = 53;

}  // namespace

// A missing file or key counts as active. Text is read by its leading number, so "NO" and "yes"
// both switch the slider off and "1" switches it on.
TEST_F(SwitcherTest, PresentationFollowsIsActive) {
  struct Case {
    const char* name;
    std::optional<foundation::Dictionary> settings;
    bool active;
  };
  const Case cases[] = {
      {"no settings file", std::nullopt, true},
      {"no isActive key", foundation::Dictionary{{"contactSize", Value::integer(50)}}, true},
      {"isActive true", foundation::Dictionary{{"isActive", Value::boolean(true)}}, true},
      {"isActive false", foundation::Dictionary{{"isActive", Value::boolean(false)}}, false},
      {"isActive text NO", foundation::Dictionary{{"isActive", Value::string("NO")}}, false},
      {"isActive text yes has no leading number", foundation::Dictionary{{"isActive", Value::string("yes")}}, false},
      {"isActive text 1", foundation::Dictionary{{"isActive", Value::string("1")}}, true},
  };
  writeFavouritesOfOnePerson(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the settings of the case before would still be there for a case that writes
    // none.
    device.removeSettings();
    if (c.settings) device.writeSettings(*c.settings);
    for (int orientation : {1, 3}) {
      SCOPED_TRACE(orientation);
      auto slider = present(orientation);
      ASSERT_TRUE(slider);
      // When active, two favourites give two cells; when inactive, the slider exists but stays
      // empty at its starting place.
      EXPECT_EQ(slider->subviews().size(), c.active ? 2u : 0u);
      EXPECT_EQ(slider->center().y, c.active ? kShownY : kSliderStartY);
      // In landscape the container starts at 34 and goes to 100 only when active. In portrait it
      // is at 100 either way, so there the slider alone shows the difference.
      double containerY = orientation >= 3 ? (c.active ? 100 : 34) : 100;
      EXPECT_EQ(device.host().container()->frame().y(), containerY);
    }
  }
}

TEST_F(SwitcherTest, SliderAndContainerAnimateIntoPlace) {
  struct Case {
    int orientation;
    double containerFrom;
  };
  // Orientations 3 and 4 are the ones in which the container has a way to go, from 34 to 100.
  const Case cases[] = {{1, 100}, {2, 100}, {3, 34}, {4, 34}};
  writeFavouritesOfOnePerson(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    auto slider = present(c.orientation);
    host::Host& host = device.host();
    ui::ViewPtr container = host.container();
    // Model values are final at once; the display follows.
    EXPECT_EQ(container->frame().y(), 100);
    EXPECT_EQ(slider->center().y, kShownY);
    EXPECT_EQ(slider->alpha(), 1.0);

    // Halfway through the container's animation: a landscape container must be strictly between
    // its two ends, while a portrait one goes from 100 to 100 and has no value in between.
    host.advance(0.15);
    double containerShown = container->shownFrame(host.now()).y();
    if (c.containerFrom == 100) {
      EXPECT_EQ(containerShown, 100);
    } else {
      EXPECT_GT(containerShown, c.containerFrom);
      EXPECT_LT(containerShown, 100);
    }
    // 0.20 s after presentation the slider is still on its way down to 53.
    host.advance(0.05);
    double sliderShown = slider->shownCenter(host.now()).y;
    EXPECT_GT(sliderShown, kHiddenY);
    EXPECT_LT(sliderShown, kShownY);
    EXPECT_TRUE(slider->isAnimating(host.now()));

    host.advance(0.11);  // 0.31 s: the container has arrived, the slider has not
    EXPECT_EQ(container->shownFrame(host.now()).y(), 100);
    EXPECT_TRUE(slider->isAnimating(host.now()));
    // The two checks at 0.31 s and 0.41 s enclose the end of the slider's animation, so a duration
    // as short as the container's fails the first and a much longer one fails the second.
    host.advance(0.1);  // 0.41 s
    EXPECT_FALSE(slider->isAnimating(host.now()));
    EXPECT_EQ(slider->shownCenter(host.now()).y, kShownY);
    EXPECT_TRUE(slider->isScrollEnabled());
  }
}

// For a positive offset the opacity is 7 / offset - 0.1, without limits: 14 gives 0.5 - 0.1 = 0.4,
// 3 gives about 2.23 and 100 gives 0.07 - 0.1 = -0.03. Zero, negative offsets and NaN give 1.
TEST_F(SwitcherTest, DraggingACardFadesTheSlider) {
  struct Case {
    const char* name;
    double offset;
    double alpha;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"14 points", 14, 0.4},
      {"7 points", 7, 0.9},
      {"3 points, above 1", 3, 7.0 / 3 - 0.1},
      {"70 points", 70, 7.0 / 70 - 0.1},
      {"100 points, unclamped", 100, -0.03},
      {"back at 0", 0, 1.0},
      {"pulled down", -20, 1.0},
      {"not a number", nan, 1.0},
  };
  writeFavouritesOfOnePerson(1);
  auto slider = present();
  host::Host& host = device.host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves an opacity of about 0.11, which no case expects, so a drag that had no effect cannot
    // pass on the value left by the case before.
    host.dragCard(33);  // a value different from every case
    host.dragCard(c.offset);
    EXPECT_NEAR(slider->alpha(), c.alpha, 1e-12);
  }
}

TEST_F(SwitcherTest, ScrollingAnotherScrollViewClassRestoresFullOpacity) {
  writeFavouritesOfOnePerson(1);
  auto slider = present();
  host::Host& host = device.host();
  // Fades the slider first; otherwise the return to 1 could not be seen.
  host.dragCard(14);
  ASSERT_NEAR(slider->alpha(), 0.4, 1e-12);
  host.scrollCards(40);  // the card row is not an app card's scroll view
  EXPECT_EQ(slider->alpha(), 1.0);

  // A subclass of the app card's class does not count either.
  rt::Class* cardClass = rt::objc_getClass("SBAppSliderItemScrollView");
  // Looks the class up before registering it, so that a second run of the test in the same process
  // uses the one already there.
  rt::Class* subclass = rt::objc_getClass("TestCardSubclass");
  if (!subclass) subclass = rt::registerClass("TestCardSubclass", cardClass);
  auto card = rt::makeOfClass<ui::ScrollView>(subclass);
  // Shares the real card's delegate, so the scroll reaches the same code and only the class
  // differs.
  card->setDelegate(host.scrollingController());
  host.dragCard(14);
  // The same offset on a real card has just given 0.4, so 1 here can come only from the class
  // being refused.
  card->setContentOffset({0, 14});
  EXPECT_EQ(slider->alpha(), 1.0);
}

TEST_F(SwitcherTest, ANewRootViewControllerGetsANewSliderAndTheOldOneIsLeftAlone) {
  writeFavouritesOfOnePerson(3);
  host::Host& host = start();
  host.present();
  auto first = probe::slider(host);
  ASSERT_TRUE(first);
  host.dragCard(14);
  ASSERT_NEAR(first->alpha(), 0.4, 1e-12);

  host.newRootViewController();
  auto second = probe::slider(host);
  ASSERT_TRUE(second);
  ASSERT_NE(first, second);
  // The new slider is empty and in its starting place until the next presentation.
  EXPECT_EQ(second->frame(), foundation::Rect(0, -120, 320, 120));
  EXPECT_EQ(second->subviews().size(), 0u);

  host.dismiss();
  // An offset of 0 would set the first slider back to 1 if it were still listened to; its 0.4
  // below shows that it is not.
  host.dragCard(0);
  host.present();
  // The old slider keeps its three cells and its place through a dismissal that would have emptied
  // and hidden it.
  EXPECT_EQ(first->subviews().size(), 3u);
  EXPECT_EQ(first->center().y, kShownY);
  EXPECT_NEAR(first->alpha(), 0.4, 1e-12);
  EXPECT_EQ(second->subviews().size(), 3u);
  EXPECT_EQ(second->center().y, kShownY);
}

// The settings are rewritten between presentation and dismissal, so the four cases cover both
// agreement and change. An active dismissal takes 66 off wherever the container is: 100 - 66 = 34
// after an active presentation, 34 - 66 = -32 after an inactive one. An inactive dismissal leaves
// the container and the slider where they are.
TEST_F(SwitcherTest, DismissalDecidesFromTheSettingsOfThatMoment) {
  struct Case {
    bool activeAtPresentation;
    bool activeAtDismissal;
    double containerY;
    double sliderY;
  };
  // Landscape: the container starts at 34 and presentation moves it to 100 when active.
  const Case cases[] = {
      {true, true, 34, kHiddenY},
      {true, false, 100, kShownY},
      {false, true, 34 - 66, kHiddenY},
      {false, false, 34, kSliderStartY},
  };
  writeFavouritesOfOnePerson(2);
  for (host::Host::DismissOrder order : {host::Host::DismissOrder::ControllerFirst, host::Host::DismissOrder::CellFirst}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "order " << static_cast<int>(order) << ", active " << c.activeAtPresentation
                                      << " then " << c.activeAtDismissal);
      device.writeSettings({{"isActive", Value::boolean(c.activeAtPresentation)}});
      auto slider = present(3);
      host::Host& host = device.host();
      // Moves the scroll offset and the icon row's opacity away from their resting values, so that
      // the resets checked below can be seen.
      slider->setContentOffset({100, 0});
      host.iconController()->scrollView()->setAlpha(0.3);
      device.writeSettings({{"isActive", Value::boolean(c.activeAtDismissal)}});
      host.dismiss(order);

      EXPECT_EQ(host.container()->frame().y(), c.containerY);
      EXPECT_EQ(slider->center().y, c.sliderY);
      // Emptying and the icon row's opacity do not depend on the settings.
      EXPECT_TRUE(slider->subviews().empty());
      EXPECT_EQ(slider->contentOffset(), foundation::Point(0, 0));
      EXPECT_EQ(host.iconController()->scrollView()->alpha(), 1.0);
    }
  }
}

TEST_F(SwitcherTest, HidingTakesThreeTenthsOfASecond) {
  writeFavouritesOfOnePerson(1);
  auto slider = present();
  host::Host& host = device.host();
  // Lets the presentation's animation end first, so that the positions below belong to hiding
  // alone.
  host.advance(1);
  host.dismiss();
  host.advance(0.15);
  double shown = slider->shownCenter(host.now()).y;
  EXPECT_LT(shown, kShownY);
  EXPECT_GT(shown, kHiddenY);
  // Now 0.31 s after dismissal, just past the end.
  host.advance(0.16);
  EXPECT_FALSE(slider->isAnimating(host.now()));
  EXPECT_EQ(slider->shownCenter(host.now()).y, kHiddenY);
}
