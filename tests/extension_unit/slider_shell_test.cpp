// The slider's shell: creation, emptying, showing and hiding.
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/Bridge.h"
#include "toolkit/standin/TapdeckView.h"
#include "ui/Animator.h"

namespace {

// A new slider, and the stand-in's object of it.
struct Slider {
  tk::TapdeckView handle = tapdeck::initSliderWithFrame(tk::Rect(0, -120, 320, 120));
  tk::standin::TapdeckView* operator->() const { return tk::standin::raw<tk::standin::TapdeckView>(handle); }
};

}  // namespace

TEST(SliderShell, NewSliderIsEmpty) {
  Slider slider;
  // Checked first and fatally, because every later line reaches through the handle.
  ASSERT_TRUE(slider.handle);
  EXPECT_EQ(slider->frame(), foundation::Rect(0, -120, 320, 120));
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
  Slider slider;
  // Showing before each hide moves the centre to 53, so the -80 found afterwards is that hide's
  // own work. The 160 is half of the 320 width.
  for (float position : {-80.0f, 0.0f, 200.0f}) {
    tapdeck::setSliderVisible(slider.handle, true, 53);
    tapdeck::setSliderVisible(slider.handle, false, position);
    EXPECT_EQ(slider->center(), foundation::Point(160, -80));
  }
  // Hiding must leave scrolling as it was, here off; only showing turns it on. The second show, on
  // a slider already visible, must still move it to 20.5.
  slider->setScrollEnabled(false);
  tapdeck::setSliderVisible(slider.handle, false, 10);
  EXPECT_FALSE(slider->isScrollEnabled());
  tapdeck::setSliderVisible(slider.handle, true, 53);
  tapdeck::setSliderVisible(slider.handle, true, 20.5f);
  EXPECT_EQ(slider->center(), foundation::Point(160, 20.5));
  EXPECT_TRUE(slider->isScrollEnabled());
  ui::Animator::shared().reset();
}

TEST(SliderShell, RemoveAllContactsEmptiesTheViewTreeOnly) {
  Slider slider;
  // Three views of 65 side by side make the content width of 195, which must outlast the emptying,
  // while the offset of 40 goes back to 0.
  for (int i = 0; i < 3; ++i) slider->addSubview(rt::make<ui::View>(foundation::Rect(65 * i, 0, 65, 65)));
  slider->setContentSize({195, 120});
  slider->setContentOffset({40, 0});
  tapdeck::removeAllContacts(slider.handle);
  EXPECT_TRUE(slider->subviews().empty());
  EXPECT_EQ(slider->contentOffset(), foundation::Point(0, 0));
  EXPECT_EQ(slider->contentSize(), foundation::Size(195, 120));
  // A second call finds nothing to remove and must leave the slider just as empty.
  tapdeck::removeAllContacts(slider.handle);
  EXPECT_TRUE(slider->subviews().empty());
}
