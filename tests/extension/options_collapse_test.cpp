/*
 * Opens a fan-out, closes it with a second tap and checks the timing: model positions, alpha and
 * scrolling are restored at once, while the option buttons leave the slider later and the contacts
 * are seen at home after their spring.
 */
#include "options_fixture.h"

TEST_F(OptionsTest, CollapseSendsEverythingHomeAndRemovesOptionsLater) {
  present(favourites(8, {"p@example.com"}));
  tapContact(2);
  host->advance(0.6);
  // Both lists are taken before the second tap, which empties moved() at once and options() soon
  // after.
  const auto movedAside = moved();
  const auto buttons = options();
  ASSERT_EQ(buttons.size(), 3u);
  const foundation::Point home = probe::oldPosition(cell(2).get());

  tapContact(2);

  for (const auto& option : buttons) {
    EXPECT_EQ(option->center(), home);
    EXPECT_EQ(option->alpha(), 0);
    EXPECT_TRUE(inSlider(option));
  }
  for (const auto& contact : movedAside) {
    EXPECT_EQ(contact->center(), probe::oldPosition(contact.get()));
    EXPECT_EQ(contact->alpha(), 1);
  }
  EXPECT_TRUE(moved().empty());
  EXPECT_TRUE(slider->isScrollEnabled());
  EXPECT_TRUE(slider->userScrollTo({40, 0}));

  host->advance(0.14);
  EXPECT_EQ(options(), buttons);
  // 0.14 + 0.02 = 0.16 seconds after the tap; removal has to fall between these two checks.
  host->advance(0.02);
  EXPECT_TRUE(options().empty());
  for (const auto& option : buttons) EXPECT_FALSE(option->superview());
  EXPECT_EQ(slider->subviews().size(), 8u);

  host->advance(0.5);
  for (const auto& contact : movedAside) {
    EXPECT_EQ(contact->shownCenter(host->now()), probe::oldPosition(contact.get()));
  }
}
