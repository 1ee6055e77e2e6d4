#include "options_fixture.h"

TEST_F(OptionsTest, CollapseSendsEverythingHomeAndRemovesOptionsLater) {
  present(favourites(8, {"p@example.com"}));
  tapContact(2);
  host->advance(0.6);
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
  host->advance(0.02);
  EXPECT_TRUE(options().empty());
  for (const auto& option : buttons) EXPECT_FALSE(option->superview());
  EXPECT_EQ(slider->subviews().size(), 8u);

  host->advance(0.5);
  for (const auto& contact : movedAside) {
    EXPECT_EQ(contact->shownCenter(host->now()), probe::oldPosition(contact.get()));
  }
}

TEST_F(OptionsTest, NewFanOutWithinTheRemovalDelayKeepsTheOldOptionsUntilTheNextRemoval) {
  present(favourites(10));
  tapContact(2);
  host->advance(0.6);
  const auto oldButtons = options();
  tapContact(2);

  // Contacts 5 to 9 never moved, so they take touches at once.
  scrollTo(325);
  host->advance(0.1);
  EXPECT_EQ(tapContact(5).get(), button(5).get());
  const auto buttons = options();
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(std::vector(buttons.begin(), buttons.begin() + 2), oldButtons);

  host->advance(1);
  EXPECT_EQ(options(), buttons);
  for (const auto& old : oldButtons) {
    EXPECT_TRUE(inSlider(old));
    EXPECT_EQ(old->shownAlpha(host->now()), 0);
  }

  tapContact(5);
  host->advance(0.16);
  EXPECT_TRUE(options().empty());
  for (const auto& option : buttons) EXPECT_FALSE(option->superview());
}

TEST_F(OptionsTest, DismissalWhileOpenLeavesNothingBehindTheNextFanOut) {
  present(favourites(8, {"p@example.com"}));
  tapContact(2);
  host->advance(0.6);
  host->dismiss();
  EXPECT_TRUE(slider->subviews().empty());

  host->present();
  host->advance(1);
  ASSERT_EQ(slider->subviews().size(), 8u);
  EXPECT_EQ(tapContact(2).get(), button(2).get());
  EXPECT_EQ(cell(2)->center().x, 32.5);
  host->advance(0.6);
  auto buttons = options();
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[3]->center().x, 108);
  EXPECT_TRUE(inSlider(buttons[5]));

  tapContact(2);
  EXPECT_TRUE(moved().empty());
  host->advance(0.16);
  EXPECT_TRUE(options().empty());
  EXPECT_EQ(slider->subviews().size(), 8u);
}
