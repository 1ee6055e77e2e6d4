#include "options_fixture.h"

using foundation::Value;

namespace {

// Expected resting centres of the options, in the slider's content coordinates. They are evenly
// spaced, 86 apart for three options in portrait, 130 for two and 169 for three in landscape.
// Scrolling by 100 shifts each by exactly 100, so 108 becomes 208 and the options look the same on
// screen.
struct Slots {
  const char* name;
  int orientation;
  double offset;
  bool withMail;
  std::vector<double> centres;
};

const Slots kSlots[] = {
    {"rest, with mail", 1, 0, true, {108, 194, 280}},
    {"rest, without mail", 1, 0, false, {130, 260}},
    {"offset 100, with mail", 1, 100, true, {208, 294, 380}},
    {"offset 100, without mail", 1, 100, false, {230, 360}},
    {"landscape, with mail", 3, 0, true, {150, 319, 488}},
    {"landscape, offset 100, with mail", 3, 100, true, {250, 419, 588}},
};

}  // namespace

TEST_F(OptionsTest, OptionsFadeInIntoEvenSlotsRightOfTheContact) {
  for (const Slots& slots : kSlots) {
    SCOPED_TRACE(slots.name);
    present(favourites(12, slots.withMail ? std::vector<std::string>{"p@example.com"} : std::vector<std::string>{}),
                       slots.orientation);
    if (slots.offset != 0) scrollTo(slots.offset);
    // After scrolling by 100, contact 3 with its home centre at 3 * 65 + 32.5 = 227.5 appears at
    // 127.5, well within reach of the tap.
    const std::size_t tapped = slots.offset == 0 ? 2 : 3;

    tapContact(tapped);

    auto buttons = options();
    ASSERT_EQ(buttons.size(), slots.centres.size());
    EXPECT_EQ(probe::contactParent(slider.get()), button(tapped));
    const foundation::Point contactCentre = cell(tapped)->center();
    EXPECT_EQ(contactCentre.x, slots.offset + 32.5);
    const double start = host->now();
    for (std::size_t m = 0; m < buttons.size(); ++m) {
      SCOPED_TRACE(m);
      EXPECT_TRUE(inSlider(buttons[m]));
      // Options are appended behind the 12 cells in option order, so cell indexes stay valid while
      // the fan-out is open.
      EXPECT_EQ(slider->subviews().at(12 + m), buttons[m]);
      EXPECT_EQ(buttons[m]->frame().size, (foundation::Size{27, 27}));
      EXPECT_EQ(buttons[m]->shownAlpha(start), 0);
      // The button's origin, not its centre, starts at the contact's centre: at rest a 27 by 27
      // button begins with its top left corner at (32.5, 50).
      EXPECT_EQ(buttons[m]->shownFrame(start).origin, contactCentre);
      EXPECT_EQ(buttons[m]->center(), (foundation::Point{slots.centres[m], 50}));
    }
    host->advance(0.6);
    for (const auto& option : buttons) {
      EXPECT_EQ(option->shownAlpha(host->now()), 1);
      EXPECT_EQ(option->shownCenter(host->now()), option->center());
    }
  }
}

TEST_F(OptionsTest, KindChoosesPhoneOrFaceTimeAndMailAddsAThirdOption) {
  struct Case {
    const char* name;
    foundation::ValuePtr kind;
    std::vector<std::string> mails;
    std::vector<std::string> images;
    const char* firstURL;
  };
  const std::string phone = foundation::kPhoneImagePath;
  const std::string faceTime = foundation::kFaceTimeImagePath;
  const std::string message = foundation::kMessageImagePath;
  const std::string mail = foundation::kMailImagePath;
  const Case cases[] = {
      {"kind 0", Value::integer(0), {}, {phone, message}, "tel://5550199"},
      {"no kind", nullptr, {}, {phone, message}, "tel://5550199"},
      {"non-numeric kind", Value::string("mobile"), {}, {phone, message}, "tel://5550199"},
      {"kind 1", Value::integer(1), {}, {faceTime, message}, "facetime://5550199"},
      {"kind 2 as text",
       Value::string("2"),
       {"a@example.com"},
       {faceTime, message, mail},
       "facetime-audio://5550199"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    present({Favourite{"555 01 99", c.kind, c.mails}});
    tapContact(0);
    host->advance(0.6);

    auto buttons = options();
    ASSERT_EQ(buttons.size(), c.images.size());
    for (std::size_t m = 0; m < buttons.size(); ++m) {
      ASSERT_TRUE(buttons[m]->imageForState(0));
      EXPECT_EQ(buttons[m]->imageForState(0)->source(), c.images[m]);
    }
    tapOption(0);
    EXPECT_EQ(openedURLs(), std::vector<std::string>{c.firstURL});
  }
}

TEST_F(OptionsTest, OptionWithoutImageFileStillTakesTaps) {
  present(favourites(3), 1, /*withImages=*/false);
  tapContact(1);
  host->advance(0.6);

  ASSERT_EQ(options().size(), 2u);
  // A missing image leaves the button's size and action alone, so the tap at its centre still has
  // to hit it.
  EXPECT_FALSE(options()[1]->imageForState(0));
  EXPECT_EQ(tapOption(1), options()[1]);
  EXPECT_EQ(openedURLs(), std::vector<std::string>{"sms://5550199"});
}
