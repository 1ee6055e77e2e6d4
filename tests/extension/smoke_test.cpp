/*
 * Runs one whole session on the bare device fixture: load the library, present eight favourites,
 * open a fan-out, launch an option and dismiss. The waits between the steps matter, because taps
 * are aimed at on-screen points and views still in motion may not be there.
 */
#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "ui/Application.h"
#include "support/DeviceFixture.h"
#include "support/SliderProbe.h"

using foundation::Value;

TEST(Smoke, PresentBuildsRowAndTapFansOut) {
  DeviceFixture device;
  foundation::Array favourites;
  for (int i = 0; i < 8; ++i) {
    favourites.push_back(Value::dictionary({{"Value", Value::string("555 01 9" + std::to_string(i))},
                                            {"EntryType", Value::integer(0)},
                                            {"ABUid", Value::integer(i + 1)}}));
  }
  device.writeFavourites(favourites);
  host::Host& host = device.startHost();
  ASSERT_EQ(host.libraries().size(), 1u);
  EXPECT_TRUE(host.libraries()[0].loaded) << host.libraries()[0].error;
  host.present();
  auto slider = probe::slider(host);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->subviews().size(), 8u);
  EXPECT_EQ(slider->center().y, 53);
  host.advance(1);
  auto button = probe::button(slider.get(), 2);
  ASSERT_TRUE(button);
  auto hit = host.tap(probe::windowCenter(*button));
  EXPECT_EQ(hit.get(), button.get());
  // At rest contacts 0 to 4 are in view, so five move; without a mail address there are two
  // options.
  EXPECT_EQ(probe::contactsMoved(slider.get()).size(), 5u);
  EXPECT_EQ(probe::contactOptionButtons(slider.get()).size(), 2u);
  host.advance(1);
  auto option = probe::contactOptionButtons(slider.get())[0];
  host.tap(probe::windowCenter(*option));
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  // Contact 2 has the number "555 01 92", which also shows that the option uses the tapped
  // contact's number.
  EXPECT_EQ(ui::Application::shared().openedURLs()[0], "tel://5550192");
  host.dismiss();
  // Dismissing empties the row; the test's own pointer keeps the slider alive for this check.
  EXPECT_TRUE(slider->subviews().empty());
  ASSERT_GE(foundation::Log::shared().lines().size(), 2u);
}
