/*
 * Checks which URL each fanned-out option hands to the application, and that launching it leaves
 * the fan-out open. Each case presents a two-contact row, taps the second contact, waits out the
 * opening animation and taps the chosen option twice, so the options, the parked contact and the
 * locked scrolling have to survive the first launch.
 */
#include "options_fixture.h"

using foundation::Value;

TEST_F(OptionsTest, EachOptionOpensItsURLAndTheFanOutStaysOpen) {
  struct Case {
    const char* name;
    Favourite favourite;
    std::size_t option;
    const char* url;  // null: nothing opens
  };
  const Case cases[] = {
      {"FaceTime video", {"555 01 99", Value::integer(1), {}}, 0, "facetime://5550199"},
      {"FaceTime audio", {"555 01 99", Value::integer(2), {}}, 0, "facetime-audio://5550199"},
      {"kind 7 is audio too", {"555 01 99", Value::integer(7), {}}, 0, "facetime-audio://5550199"},
      {"phone", {"+1 555-010-0199", Value::integer(0), {}}, 0, "tel://+15550100199"},
      {"message", {"+1 555-010-0199", Value::integer(0), {}}, 1, "sms://+15550100199"},
      {"mail keeps the hyphen", {"555 01 99", Value::integer(0), {"anna-lena@example.com"}}, 2,
       "mailto://anna-lena@example.com"},
      {"non-ASCII number", {"555 01 9\xC3\xA9", Value::integer(1), {}}, 0, nullptr},
      {"non-ASCII number, message", {"555 01 9\xC3\xA9", Value::integer(0), {}}, 1, nullptr},
      {"no number, phone", {std::nullopt, Value::integer(0), {}}, 0, nullptr},
      {"no number, FaceTime", {std::nullopt, Value::integer(1), {}}, 0, nullptr},
      {"no number, message", {std::nullopt, Value::integer(0), {}}, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain favourite in front gives the tapped contact a home centre of 65 + 32.5 = 97.5, so
    // finding it at 32.5 below proves it is still parked at the left edge.
    present({Favourite{}, c.favourite});
    tapContact(1);
    host->advance(0.6);
    const auto buttons = options();
    ASSERT_GT(buttons.size(), c.option);

    EXPECT_EQ(tapOption(c.option), buttons[c.option]);
    EXPECT_EQ(tapOption(c.option), buttons[c.option]);

    std::vector<std::string> expected;
    // Both taps must add a URL, and the exact comparison also needs the record to be empty again
    // when a case starts.
    if (c.url) expected = {c.url, c.url};
    EXPECT_EQ(openedURLs(), expected);
    EXPECT_FALSE(slider->isScrollEnabled());
    EXPECT_EQ(options(), buttons);
    EXPECT_EQ(probe::contactParent(slider.get()), button(1));
    EXPECT_EQ(cell(1)->center().x, 32.5);
    // The stored number keeps its spaces and hyphens: "555 01 99" is stripped for the URL, not in
    // the record.
    EXPECT_EQ(probe::phoneNumber(button(1).get()) ? probe::phoneNumber(button(1).get())->description() : "",
              c.favourite.number.value_or(""));
  }
}
