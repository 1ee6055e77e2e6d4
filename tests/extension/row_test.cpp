// The contact row built at presentation: geometry, settings, avatar looks and the contact records.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Random.h"
#include "switcher_fixture.h"
#include "ui/Color.h"
#include "ui/Label.h"

using foundation::Rect;
using foundation::Value;
using ui::Color;

namespace {

// Ends of the 32-bit range. A contactSize beyond them is expected to stop at the nearer end: 1e12
// gives 2147483647 and -1e12 gives -2147483648.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// The default alpha of 0.4 is what an avatar gets when contactAlpha is not set, so a case names
// alpha only when its settings change it.
Color avatar(float red, float green, float blue, float alpha = 0.4f) { return {red, green, blue, alpha}; }

}  // namespace

// The test sets no contactSize, so the cell side is 65 and the rest follows from it. Ten cells
// make 650 of content. The button is 65 - 5 = 60 wide and centred on the truncated half side, 32,
// which puts its origin at 32 - 30 = 2. The label starts at 65 - 5 = 60 and, being 30 high,
// reaches below the cell. Cells are centred on y 50, hence their top at 50 - 32.5 = 17.5.
TEST_F(SwitcherTest, TenFavouritesMakeTenCellsSideBySide) {
  writeOnePersonBook();
  writeFavouritesOfOnePerson(10);
  auto slider = present();
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->contentSize(), foundation::Size(650, 120));
  EXPECT_EQ(probe::actualOrientation(slider.get()), 1);
  ASSERT_EQ(slider->subviews().size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    auto cell = probe::cell(slider.get(), k);
    double x = 65.0 * static_cast<double>(k);
    EXPECT_EQ(cell->frame(), Rect(x, 17.5, 65, 65));
    EXPECT_EQ(probe::oldPosition(cell.get()), foundation::Point(x + 32.5, 50));
    ASSERT_EQ(cell->subviewList().size(), 2u);
    auto button = probe::button(slider.get(), k);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), static_cast<long>(k));
    EXPECT_EQ(button->frame(), Rect(2, 2, 60, 60));
    EXPECT_FALSE(button->adjustsImageWhenHighlighted());
    ASSERT_EQ(button->actions().size(), 1u);
    // The button holds its target weakly and so does not keep the slider alive; lock() has to find
    // it while the row is up.
    EXPECT_EQ(button->actions()[0].target.lock().get(), slider.get());
    EXPECT_EQ(button->actions()[0].action, probe::sel("contactButtonPressed:"));
    EXPECT_EQ(button->actions()[0].events, ui::kControlEventTouchUpInside);
    auto name = label(*slider, k);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->frame(), Rect(0, 60, 65, 30));
    EXPECT_EQ(name->text(), "anna");
    EXPECT_EQ(name->textAlignment(), 1);
  }
  EXPECT_EQ(probe::cell(slider.get(), 9)->frame().x(), 585);
}

TEST_F(SwitcherTest, NoUsableFavouritesGiveAnEmptyShownRow) {
  struct Case {
    const char* name;
    std::optional<foundation::ValuePtr> file;
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"empty array", Value::array({})},
      {"dictionary root", Value::dictionary({{"ABUid", Value::integer(1)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file) {
      foundation::writePropertyListFile(device.hostPath(foundation::kFavouritesPath), **c.file,
                                        foundation::PlistFormat::Xml);
    }
    auto slider = present();
    EXPECT_TRUE(slider->subviews().empty());
    EXPECT_EQ(slider->contentSize(), foundation::Size(0, 120));
    EXPECT_EQ(slider->center().y, 53);
  }
}

// The setting is cut to a whole number, 80.6 to 80, also when it comes as text; text that is no
// number gives 0, not the default side. From the side follow the label's y (side - 5) and the
// content width (side * count), both wrapping at 32 bits: 2 * 2147483647 becomes -2, 2 *
// -2147483648 becomes 0, and -2147483648 - 5 becomes 2147483643, which is kMax32 - 4.
TEST_F(SwitcherTest, ContactSizeSetsCellsButtonsLabelsAndContentWidth) {
  struct Case {
    const char* name;
    foundation::ValuePtr value;
    double side;
    double labelY;
    double contentWidth;  // two favourites, in wrapping 32-bit arithmetic
  };
  const Case cases[] = {
      {"80.6", Value::real(80.6), 80, 75, 160},
      {"text 72.9", Value::string("72.9"), 72, 67, 144},
      {"64", Value::integer(64), 64, 59, 128},
      {"0", Value::integer(0), 0, -5, 0},
      {"not a number", Value::string("big"), 0, -5, 0},
      {"100000", Value::integer(100000), 100000, 99995, 200000},
      {"beyond 32 bits", Value::real(1e12), kMax32, kMax32 - 5.0, -2},
      {"below 32 bits", Value::real(-1e12), kMin32, static_cast<double>(kMax32) - 4, 0},
  };
  writeOnePersonBook();
  writeFavouritesOfOnePerson(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.writeSettings({{"contactSize", c.value}});
    auto slider = present();
    ASSERT_EQ(slider->subviews().size(), 2u);
    EXPECT_EQ(slider->contentSize().width, c.contentWidth);
    // The second cell is the telling one: its x is 1 * side, whereas the first starts at 0
    // whatever the side.
    auto second = probe::cell(slider.get(), 1);
    EXPECT_EQ(second->frame().x(), c.side);
    EXPECT_EQ(second->frame().width(), c.side);
    auto button = probe::button(slider.get(), 1);
    // Unlike the label's y, the button's size does not wrap: for the lowest side it is
    // -2147483653, and for side 0 it is -5.
    EXPECT_EQ(button->frame().size, foundation::Size(c.side - 5, c.side - 5));
    // The centre is half the side without its fraction: 2147483647 gives 1073741823, not
    // 1073741823.5.
    double half = std::trunc(c.side / 2);
    EXPECT_EQ(button->center(), foundation::Point(half, half));
    EXPECT_EQ(label(*slider, 1)->frame(), Rect(0, c.labelY, c.side, 30));
  }
}

TEST_F(SwitcherTest, SliderWidthFollowsTheOrientation) {
  struct Case {
    int orientation;
    double width;
  };
  const Case cases[] = {{1, 320}, {2, 320}, {3, 568}, {4, 568}};
  writeFavouritesOfOnePerson(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    auto slider = present(c.orientation);
    // Centre y 53 less half the height of 120 puts the top at -7 in each orientation; only the
    // width changes.
    EXPECT_EQ(slider->frame(), Rect(0, 53 - 60, c.width, 120));
    EXPECT_EQ(probe::actualOrientation(slider.get()), c.orientation);
  }
}

// A contactcolor picks a palette entry, and numeric text works like a number. The values tried
// outside the palette, -3, -1, 24 and 1e30, give the same white as no setting, and so does 22; 23
// means a random colour and has its own test. The alpha is taken over unclamped, so 2.5 stays 2.5,
// and text that is no number gives 0 instead of the default 0.4.
TEST_F(SwitcherTest, InitialsAvatarsTakeThePaletteColour) {
  struct Case {
    const char* name;
    std::optional<foundation::Dictionary> settings;
    Color background;
  };
  const Color white = avatar(1, 1, 1);
  const Case cases[] = {
      {"no settings", std::nullopt, white},
      {"10", foundation::Dictionary{{"contactcolor", Value::integer(10)}}, avatar(0, 0.5f, 1)},
      {"0", foundation::Dictionary{{"contactcolor", Value::integer(0)}}, avatar(0.69f, 0.75f, 0.10f)},
      {"text 5", foundation::Dictionary{{"contactcolor", Value::string("5")}}, avatar(0.23f, 0.48f, 0.34f)},
      {"21", foundation::Dictionary{{"contactcolor", Value::integer(21)}}, avatar(0, 0, 0)},
      {"22", foundation::Dictionary{{"contactcolor", Value::integer(22)}}, white},
      {"24", foundation::Dictionary{{"contactcolor", Value::integer(24)}}, white},
      {"-1", foundation::Dictionary{{"contactcolor", Value::integer(-1)}}, white},
      {"-3", foundation::Dictionary{{"contactcolor", Value::integer(-3)}}, white},
      {"huge", foundation::Dictionary{{"contactcolor", Value::real(1e30)}}, white},
      {"alpha 0.75", foundation::Dictionary{{"contactAlpha", Value::real(0.75)}}, avatar(1, 1, 1, 0.75f)},
      {"alpha 2.5 kept", foundation::Dictionary{{"contactAlpha", Value::real(2.5)}}, avatar(1, 1, 1, 2.5f)},
      {"alpha text", foundation::Dictionary{{"contactAlpha", Value::string("none")}}, avatar(1, 1, 1, 0)},
      {"21 at alpha 1", foundation::Dictionary{{"contactcolor", Value::integer(21)}, {"contactAlpha", Value::integer(1)}},
       avatar(0, 0, 0, 1)},
  };
  addressbook::AddressBookBuilder book;
  book.addPerson("anna", "berg");
  book.addPerson("eva", "lund");
  writeAddressBook(book);
  device.writeFavourites({favourite(1), favourite(2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's settings go first, so that a key this case leaves out is really absent
    // and takes its default.
    device.removeSettings();
    if (c.settings) device.writeSettings(*c.settings);
    auto slider = present();
    ASSERT_EQ(slider->subviews().size(), 2u);
    const char* titles[] = {"AB", "EL"};
    for (std::size_t k = 0; k < 2; ++k) {
      auto button = probe::button(slider.get(), k);
      EXPECT_EQ(button->backgroundColor(), c.background);
      EXPECT_EQ(button->titleForState(ui::kControlStateNormal), titles[k]);
      EXPECT_EQ(button->titleColorForState(ui::kControlStateNormal), Color::whiteColor());
      EXPECT_FALSE(button->imageForState(ui::kControlStateNormal));
    }
  }
}

// Draws the expected numbers first, then seeds again with the same value so that the row meets the
// same sequence. One presentation uses three draws, for red, green and blue, shared by its three
// avatars. Drawing per avatar would use nine, and both the avatars and the second presentation
// would then miss their expected values.
TEST_F(SwitcherTest, RandomPaletteEntryIsDrawnOncePerPresentation) {
  foundation::seedRandom(2024);
  std::vector<float> draws;
  // Scales a 32-bit draw to the range 0 to 1, 0x80000000 giving 0.5. The comparison below is
  // exact, so the conversion to float has to come before the multiplication, as it does here.
  for (int i = 0; i < 6; ++i) draws.push_back(static_cast<float>(foundation::arc4random()) * 0x1p-32f);
  foundation::seedRandom(2024);

  addressbook::AddressBookBuilder book;
  book.addPerson("anna", "berg");
  book.addPerson("eva", "lund");
  writeAddressBook(book);
  device.writeFavourites({favourite(1), favourite(2), favourite(1)});
  device.writeSettings({{"contactcolor", Value::integer(23)}});
  auto slider = present();
  host::Host& host = device.host();
  for (int presentation = 0; presentation < 2; ++presentation) {
    SCOPED_TRACE(presentation);
    // The first presentation takes draws 0 to 2, the second draws 3 to 5.
    auto at = static_cast<std::size_t>(presentation * 3);
    Color expected = avatar(draws[at], draws[at + 1], draws[at + 2]);
    ASSERT_EQ(slider->subviews().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(probe::button(slider.get(), k)->backgroundColor(), expected);
    // Presenting again refills the same slider object, which is why the pointer taken before the
    // loop stays usable.
    host.dismiss();
    host.present();
  }
  // The seed outlives this test's objects; left in place, later tests in the process would go on
  // drawing from this sequence.
  foundation::unseedRandom();
}

// Label colour 1 is black and 2 grey; the other values tried, 0, 3 and 5, give the default white.
// Sizes lose their fraction, 12.9 becoming 12, and an explicit 0 is kept instead of falling back
// to 14.
TEST_F(SwitcherTest, LabelsTakeColourAndSize) {
  struct Case {
    const char* name;
    std::optional<foundation::Dictionary> settings;
    Color color;
    double pointSize;
  };
  const Case cases[] = {
      {"no settings", std::nullopt, Color::whiteColor(), 14},
      {"color 0", foundation::Dictionary{{"labelColor", Value::integer(0)}}, Color::whiteColor(), 14},
      {"color 1", foundation::Dictionary{{"labelColor", Value::integer(1)}}, Color::blackColor(), 14},
      {"color 2", foundation::Dictionary{{"labelColor", Value::integer(2)}}, Color::grayColor(), 14},
      {"color 3", foundation::Dictionary{{"labelColor", Value::integer(3)}}, Color::whiteColor(), 14},
      {"color 5", foundation::Dictionary{{"labelColor", Value::integer(5)}}, Color::whiteColor(), 14},
      {"color text 1", foundation::Dictionary{{"labelColor", Value::string("1")}}, Color::blackColor(), 14},
      {"size 12.9", foundation::Dictionary{{"labelSize", Value::real(12.9)}}, Color::whiteColor(), 12},
      {"size text 20", foundation::Dictionary{{"labelSize", Value::string("20")}}, Color::whiteColor(), 20},
      {"size 0", foundation::Dictionary{{"labelSize", Value::integer(0)}}, Color::whiteColor(), 0},
  };
  writeOnePersonBook();
  writeFavouritesOfOnePerson(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.removeSettings();
    if (c.settings) device.writeSettings(*c.settings);
    auto slider = present();
    for (std::size_t k = 0; k < 2; ++k) {
      auto name = label(*slider, k);
      ASSERT_TRUE(name);
      EXPECT_EQ(name->textColor(), c.color);
      EXPECT_EQ(name->font().pointSize, c.pointSize);
    }
  }
}

// Builds one row from good, partial and broken entries and checks what each avatar shows and which
// number, kind and mail addresses it carries. Every entry yields a cell, even one that is not a
// dictionary, so a contact's index in the row equals its index in the favourites list. An unknown
// person gives an empty title and no first name, yet keeps the number and kind of the entry.
TEST_F(SwitcherTest, EachFavouriteGetsItsPersonsFaceAndRecord) {
  using foundation::Dictionary;
  addressbook::AddressBookBuilder book;
  std::int32_t anna = book.addPerson("anna", "berg");
  // Ids count up from 1 in order of adding, and a case below refers to eva by the text "2", so she
  // has to stay the second person.
  std::int32_t eva = book.addPerson("eva", "lund");
  std::int32_t photo = book.addPerson("piet", "mol");
  std::int32_t lastOnly = book.addPerson(std::nullopt, "zorn");
  std::int32_t accented = book.addPerson("élodie", "ørsted");
  std::int32_t damaged = book.addPerson("dora", "kwan");
  book.addEmail(eva, "_$!<Work>!$_", "eva@old.example");
  book.addEmail(eva, "_$!<Home>!$_", "eva@home.example");
  // A second address under the same label: the record keeps one address per label, and the later
  // one wins. An address without a label is filed under the empty key.
  book.addEmail(eva, "_$!<Work>!$_", "eva@new.example");
  book.addEmail(anna, std::nullopt, "anna@example.org");
  book.setThumbnail(photo, png(4, 0xFF336699u));
  // A photo whose compressed data is damaged does not decode: the avatar shows initials.
  std::vector<std::uint8_t> damagedPhoto = png(4, 0xFF336699u);
  const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
  auto data = std::search(damagedPhoto.begin(), damagedPhoto.end(), std::begin(idat), std::end(idat));
  // Makes sure that index 5, written below, lies inside the file.
  ASSERT_LT(data + 5, damagedPhoto.end());
  // The chunk's type takes data[0] to data[3], so data[5] is the second byte of the compressed
  // stream, part of its zlib header. Changing it spoils decoding while the PNG signature and
  // dimensions stay intact.
  data[5] ^= 0x5A;
  book.setThumbnail(damaged, damagedPhoto);
  writeAddressBook(book);

  struct Case {
    const char* name;
    foundation::ValuePtr entry;
    std::optional<std::string> title;  // nothing for a photo avatar
    std::optional<std::string> firstName;
    foundation::ValuePtr number;
    foundation::ValuePtr kind;
    Dictionary mail;
  };
  auto text = [](const char* s) { return Value::string(s); };
  const auto zero = Value::integer(0);
  const Case cases[] = {
      {"anna", favourite(anna), "AB", "anna", text("555 0100"), zero, {{"", text("anna@example.org")}}},
      {"eva, later address per label", favourite(Value::integer(eva), "+1 555", Value::integer(1)), "EL", "eva",
       text("+1 555"), Value::integer(1),
       {{"_$!<Home>!$_", text("eva@home.example")}, {"_$!<Work>!$_", text("eva@new.example")}}},
      {"eva again, kind as text", favourite(Value::string("2"), "+1 555", text("1")), "EL", "eva", text("+1 555"),
       text("1"), {{"_$!<Home>!$_", text("eva@home.example")}, {"_$!<Work>!$_", text("eva@new.example")}}},
      {"photo", favourite(photo), std::nullopt, "piet", text("555 0100"), zero, {}},
      {"last name only", favourite(lastOnly), "Z", std::nullopt, text("555 0100"), zero, {}},
      {"non-ASCII initials", favourite(accented), "ÉØ", "élodie", text("555 0100"), zero, {}},
      {"damaged photo", favourite(damaged), "DK", "dora", text("555 0100"), zero, {}},
      {"unknown person", favourite(999), "", std::nullopt, text("555 0100"), zero, {}},
      {"no ABUid", favourite(nullptr, "777", nullptr), "", std::nullopt, text("777"), nullptr, {}},
      {"not a dictionary", text("anna"), "", std::nullopt, nullptr, nullptr, {}},
      {"anna again", favourite(anna), "AB", "anna", text("555 0100"), zero, {{"", text("anna@example.org")}}},
  };
  foundation::Array entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  device.writeFavourites(entries);
  // Colours that would show if the photo avatar took them.
  device.writeSettings({{"contactcolor", Value::integer(10)}, {"contactAlpha", Value::real(0.9)}});
  auto slider = present();
  ASSERT_EQ(slider->subviews().size(), std::size(cases));

  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    auto button = probe::button(slider.get(), k);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), static_cast<long>(k));
    EXPECT_EQ(label(*slider, k)->text(), c.firstName);
    // A photo avatar has no title at all, which differs from the empty title of an unknown person.
    // The initials are upper-cased beyond ASCII too, "élodie ørsted" giving "ÉØ".
    EXPECT_EQ(button->titleForState(ui::kControlStateNormal), c.title);
    if (c.title) {
      EXPECT_FALSE(button->imageForState(ui::kControlStateNormal));
      // Palette entry 10 with the alpha of 0.9 from the settings.
      EXPECT_EQ(button->backgroundColor(), avatar(0, 0.5f, 1, 0.9f));
    } else {
      auto image = button->imageForState(ui::kControlStateNormal);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->width(), 4);
      EXPECT_EQ(image->pixelAt(1, 1), 0xFF336699u);
      EXPECT_FALSE(button->backgroundColor());
      EXPECT_FALSE(button->titleColorForState(ui::kControlStateNormal));
    }
    // Equal when both are null or both hold equal values; the null checks keep a missing number or
    // kind from being dereferenced.
    auto same = [](const foundation::ValuePtr& a, const foundation::ValuePtr& b) { return a == b || (a && b && *a == *b); };
    EXPECT_TRUE(same(probe::phoneNumber(button.get()), c.number));
    EXPECT_TRUE(same(probe::kind(button.get()), c.kind));
    auto mail = probe::mail(button.get());
    // The mail dictionary has to exist even for a contact without addresses, where it is empty and
    // not null.
    ASSERT_TRUE(mail);
    EXPECT_TRUE(*mail == *Value::dictionary(c.mail)) << mail->description();
  }
}

TEST_F(SwitcherTest, EveryAvatarIsMaskedOverItsWholeButton) {
  writeOnePersonBook();
  writeFavouritesOfOnePerson(2);
  device.writeSettings({{"contactSize", Value::real(80.6)}});
  for (bool maskPresent : {false, true}) {
    SCOPED_TRACE(maskPresent);
    // An unreadable mask file stands for a missing one and hides the build layer's mask.
    if (maskPresent) {
      writeMask();
    } else {
      device.writeFile(foundation::kMaskImagePath, {});
    }
    auto slider = present();
    for (std::size_t k = 0; k < 2; ++k) {
      auto button = probe::button(slider.get(), k);
      const auto& mask = button->layer().mask();
      ASSERT_TRUE(mask);
      EXPECT_EQ(mask->frame(), Rect(0, 0, 75, 75));
      EXPECT_EQ(mask->frame().size, button->frame().size);
      if (!maskPresent) {
        EXPECT_FALSE(mask->contents());
        continue;
      }
      ASSERT_TRUE(mask->contents());
      EXPECT_EQ(mask->contents()->source(), foundation::kMaskImagePath);
      EXPECT_EQ(mask->contents()->width(), 8);
    }
  }
}
