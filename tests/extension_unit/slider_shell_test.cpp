// The slider's shell: creation, emptying, showing and hiding.
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "switcher/TapdeckView.h"
#include "ui/Animator.h"

using foundation::Rect;

TEST(SliderShell, NewSliderIsEmpty) {
  auto slider = tapdeck::TapdeckView::initSliderWithFrame(Rect(0, -120, 320, 120));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->frame(), Rect(0, -120, 320, 120));
  EXPECT_FALSE(slider->showsHorizontalScrollIndicator());
  EXPECT_TRUE(slider->isScrollEnabled());
  EXPECT_TRUE(slider->subviews().empty());
  EXPECT_TRUE(slider->contactsMoved().empty());
  EXPECT_TRUE(slider->contactOptionButtons().empty());
  EXPECT_FALSE(slider->animationTimer());
  EXPECT_FALSE(slider->contactParent());
  EXPECT_EQ(slider->actualOrientation(), 0);
}

TEST(SliderShell, HidingIgnoresThePositionAndShowingEnablesScrolling) {
  auto slider = tapdeck::TapdeckView::initSliderWithFrame(Rect(0, -120, 320, 120));
  for (float position : {-80.0f, 0.0f, 200.0f}) {
    slider->setSliderVisible(true, 53);
    slider->setSliderVisible(false, position);
    EXPECT_EQ(slider->center(), foundation::Point(160, -80));
  }
  slider->setScrollEnabled(false);
  slider->setSliderVisible(false, 10);
  EXPECT_FALSE(slider->isScrollEnabled());
  slider->setSliderVisible(true, 53);
  slider->setSliderVisible(true, 20.5f);
  EXPECT_EQ(slider->center(), foundation::Point(160, 20.5));
  EXPECT_TRUE(slider->isScrollEnabled());
  ui::Animator::shared().reset();
}

TEST(SliderShell, RemoveAllContactsEmptiesTheViewTreeOnly) {
  auto slider = tapdeck::TapdeckView::initSliderWithFrame(Rect(0, -120, 320, 120));
  for (int i = 0; i < 3; ++i) slider->addSubview(rt::make<ui::View>(Rect(65 * i, 0, 65, 65)));
  slider->setContentSize({195, 120});
  slider->setContentOffset({40, 0});
  slider->removeAllContacts();
  EXPECT_TRUE(slider->subviews().empty());
  EXPECT_EQ(slider->contentOffset(), foundation::Point(0, 0));
  EXPECT_EQ(slider->contentSize(), foundation::Size(195, 120));
  slider->removeAllContacts();
  EXPECT_TRUE(slider->subviews().empty());
}
