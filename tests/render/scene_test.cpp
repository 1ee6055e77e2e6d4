#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/ExtensionProbe.h"
#include "render/Renderer.h"
#include "render/scene_assets.h"
#include "support/DeviceFixture.h"
#include "ui/Label.h"

using foundation::Value;

namespace {

int channelOf(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The pixel under a window point.
std::uint32_t pixelAtPoint(const render::Renderer& renderer, foundation::Point point) {
  return renderer.pixelAt(static_cast<int>(point.x * renderer.scale()), static_cast<int>(point.y * renderer.scale()));
}

// Compares a pixel with a colour drawn at an opacity over a background pixel, a few levels either way.
void expectBlend(std::uint32_t actual, const ui::Color& colour, double alpha, std::uint32_t background) {
  const double components[] = {colour.blue, colour.green, colour.red};
  for (int i = 0; i < 3; ++i) {
    double expected = components[i] * 255 * alpha + channelOf(background, 8 * i) * (1 - alpha);
    EXPECT_NEAR(channelOf(actual, 8 * i), expected, 3) << "channel " << i;
  }
  EXPECT_EQ(channelOf(actual, 24), 255);
}

// Writes the picture when TAPDECK_RENDER_DIR names a folder, for a person to look at.
void keepPicture(const render::Renderer& renderer, const std::string& name) {
  if (const char* folder = std::getenv("TAPDECK_RENDER_DIR")) renderer.writePng(std::filesystem::path(folder) / name);
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene::installTapdeckImages(device);
    scene::writeContacts(device, 6, 0);
    device.writeSettings({{"contactcolor", Value::integer(10)}, {"contactAlpha", Value::real(0.6)}});
  }

  // The picture of the switcher with the slider hidden, to compare the row against.
  void renderWithoutSlider(render::Renderer& renderer, host::Host& host, ui::View& slider) {
    slider.setHidden(true);
    ASSERT_TRUE(renderer.render(host.window(), host.now()));
    slider.setHidden(false);
  }

  DeviceFixture device;
  const ui::Color palette10{0, 0.5, 1, 1};
};

TEST_F(SceneTest, AvatarRowIsWhereTheSliderSaysInThePaletteColour) {
  for (int orientation : {1, 3}) {
    SCOPED_TRACE(orientation);
    host::Host& host = device.startHost();
    host.rotate(orientation);
    host.present();
    host.advance(1);
    auto slider = probe::slider(host);
    ASSERT_TRUE(slider);
    ASSERT_EQ(slider->subviews().size(), 6u);

    render::Renderer picture(2);
    ASSERT_TRUE(picture.render(host.window(), host.now()));
    EXPECT_EQ(picture.pixelWidth(), orientation == 1 ? 640 : 1136);
    EXPECT_EQ(picture.pixelHeight(), orientation == 1 ? 1136 : 640);
    keepPicture(picture, "row-" + std::to_string(orientation) + ".png");
    render::Renderer background(2);
    renderWithoutSlider(background, host, *slider);

    std::size_t onScreen = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      auto button = probe::button(slider.get(), k);
      ASSERT_TRUE(button);
      foundation::Point centre = probe::windowCenter(*button);
      if (centre.x + 32.5 >= host.window().bounds().width()) continue;
      ++onScreen;
      // Above the initials, inside the round mask.
      foundation::Point face{centre.x, centre.y - 20};
      expectBlend(pixelAtPoint(picture, face), palette10, 0.6, pixelAtPoint(background, face));
      // The gap between this avatar and the next one shows what lies beneath.
      foundation::Point gap{centre.x + 32.5, centre.y};
      EXPECT_EQ(pixelAtPoint(picture, gap), pixelAtPoint(background, gap));
      // The corner of the square button is cut away by the mask.
      foundation::Point corner{centre.x - 28, centre.y - 28};
      EXPECT_EQ(pixelAtPoint(picture, corner), pixelAtPoint(background, corner));
    }
    EXPECT_EQ(onScreen, orientation == 1 ? 4u : 6u);
  }
}

TEST_F(SceneTest, RowSlidesInFromAboveTheScreen) {
  host::Host& host = device.startHost();
  host.present();
  auto slider = probe::slider(host);
  ASSERT_TRUE(slider);
  render::Renderer picture(2);
  render::Renderer background(2);
  renderWithoutSlider(background, host, *slider);
  auto button = probe::button(slider.get(), 0);
  ASSERT_TRUE(button);
  // The avatar's face at its resting place: covered at rest, not yet at the start.
  foundation::Point face = probe::windowCenter(*button);
  face.y -= 20;
  ASSERT_TRUE(picture.render(host.window(), host.now()));
  EXPECT_EQ(pixelAtPoint(picture, face), pixelAtPoint(background, face));
  ASSERT_TRUE(picture.render(host.window(), host.now() + 0.4));
  expectBlend(pixelAtPoint(picture, face), palette10, 0.6, pixelAtPoint(background, face));
}

TEST_F(SceneTest, OptionButtonsAppearAtTheirSlotsAfterTheFanOut) {
  scene::writeContacts(device, 6, 2);  // photos for the second, fourth and sixth
  host::Host& host = device.startHost();
  host.present();
  host.advance(1);
  auto slider = probe::slider(host);
  ASSERT_TRUE(slider);
  auto button = probe::button(slider.get(), 2);
  ASSERT_TRUE(button);
  render::Renderer picture(2);
  ASSERT_TRUE(picture.render(host.window(), host.now()));
  keepPicture(picture, "row-with-photos.png");
  host.tap(probe::windowCenter(*button));
  host.advance(0.6);
  auto options = probe::contactOptionButtons(slider.get());
  ASSERT_EQ(options.size(), 3u);  // phone, message, mail
  ASSERT_TRUE(picture.render(host.window(), host.now()));
  keepPicture(picture, "fan-out.png");
  const ui::Color colours[] = {scene::kPhoneColour, scene::kMessageColour, scene::kMailColour};
  for (std::size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(i);
    expectBlend(pixelAtPoint(picture, probe::windowCenter(*options[i])), colours[i], 1, 0);
  }
}

// Pixels of a window rectangle where red stands well above blue: none come from white text on the blue
// avatars or on the dark ground, while the orange fox (U+1F98A) of the colour emoji font gives many.
int orangePixels(const render::Renderer& renderer, foundation::Point centre, double halfWidth, double halfHeight) {
  int count = 0;
  const double scale = renderer.scale();
  for (int y = static_cast<int>((centre.y - halfHeight) * scale); y < (centre.y + halfHeight) * scale; ++y) {
    for (int x = static_cast<int>((centre.x - halfWidth) * scale); x < (centre.x + halfWidth) * scale; ++x) {
      std::uint32_t pixel = renderer.pixelAt(x, y);
      if (channelOf(pixel, 16) > channelOf(pixel, 0) + 80) ++count;
    }
  }
  return count;
}

// Names with emoji show them in colour, in the label under the avatar and in the initials, which take a
// whole character (the emoji's code point) from the start of each name.
TEST_F(SceneTest, EmojiInNamesAreDrawnInColour) {
  struct Case {
    const char* first;
    const char* last;
    const char* initials;
    bool emojiInLabel;
    bool emojiInInitials;
  };
  const Case cases[] = {
      {"\U0001F98A Lina", "Berg", "\U0001F98A" "B", true, true},
      {"Lina", "\U0001F98A", "L\U0001F98A", false, true},
      {"Lina \U0001F98A", "Berg", "LB", true, false},
      {"Lina", "Berg", "LB", false, false},
  };
  addressbook::AddressBookBuilder book;
  foundation::Array favourites;
  for (const Case& c : cases) {
    std::int32_t id = book.addPerson(c.first, c.last);
    favourites.push_back(Value::dictionary(
        {{"Value", Value::string("555 0100")}, {"EntryType", Value::integer(0)}, {"ABUid", Value::integer(id)}}));
  }
  book.write(device.root());
  device.writeFavourites(favourites);
  host::Host& host = device.startHost();
  host.present();
  host.advance(1);
  auto slider = probe::slider(host);
  ASSERT_TRUE(slider);
  render::Renderer picture(2);
  ASSERT_TRUE(picture.render(host.window(), host.now()));
  keepPicture(picture, "emoji-names.png");

  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.first);
    auto button = probe::button(slider.get(), k);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(0), c.initials);
    auto label = std::dynamic_pointer_cast<ui::Label>(probe::cell(slider.get(), k)->subviewList().back());
    ASSERT_TRUE(label);
    const int inInitials = orangePixels(picture, probe::windowCenter(*button), 25, 25);
    const int inLabel = orangePixels(picture, probe::windowCenter(*label), 30, 12);
    const char* font = "emoji are drawn by the colour emoji font, fonts-noto-color-emoji";
    if (c.emojiInInitials) {
      EXPECT_GT(inInitials, 20) << font;
    } else {
      EXPECT_EQ(inInitials, 0);
    }
    if (c.emojiInLabel) {
      EXPECT_GT(inLabel, 20) << font;
    } else {
      EXPECT_EQ(inLabel, 0);
    }
  }
}

}  // namespace
