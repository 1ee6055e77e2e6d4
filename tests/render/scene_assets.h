#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/Value.h"
#include "support/DeviceFixture.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"

// Device contents for whole-switcher pictures: the extension's images and a filled address book.
namespace scene {

inline std::uint32_t premultiplied(const ui::Color& color, double coverage) {
  double a = std::clamp(color.alpha * coverage, 0.0, 1.0);
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(a) << 24 | byte(color.red * a) << 16 | byte(color.green * a) << 8 | byte(color.blue * a);
}

// A disc of the colour filling a square of side pixels, its edge smoothed over one pixel.
inline ui::ImagePtr disc(int side, const ui::Color& color) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  double radius = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
      double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
      pixels[static_cast<std::size_t>(y * side + x)] = premultiplied(color, coverage);
    }
  }
  return ui::Image::fromPixels(side, side, std::move(pixels), "data");
}

// A portrait-like photo: a head and shoulders in a light tone on a coloured ground.
inline ui::ImagePtr photo(int side, const ui::Color& ground) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  const ui::Color skin{0.93, 0.80, 0.68, 1};
  const ui::Color shirt{0.25, 0.28, 0.35, 1};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double u = (x + 0.5) / side;
      double v = (y + 0.5) / side;
      double shade = 1 - 0.25 * v;
      ui::Color c{ground.red * shade, ground.green * shade, ground.blue * shade, 1};
      if (std::hypot(u - 0.5, (v - 1.05) * 0.9) < 0.42) c = shirt;
      if (std::hypot(u - 0.5, v - 0.42) < 0.2) c = skin;
      pixels[static_cast<std::size_t>(y * side + x)] = premultiplied(c, 1);
    }
  }
  return ui::Image::fromPixels(side, side, std::move(pixels), "data");
}

inline const ui::Color kPhoneColour{0.20, 0.75, 0.35, 1};
inline const ui::Color kMessageColour{0.25, 0.55, 0.95, 1};
inline const ui::Color kMailColour{0.95, 0.60, 0.15, 1};
inline const ui::Color kFaceTimeColour{0.15, 0.70, 0.70, 1};

// The avatar mask (an opaque disc) and the four option images (discs of their colours).
inline void installTapdeckImages(const DeviceFixture& device) {
  device.writeImage(foundation::kMaskImagePath, *disc(120, ui::Color::blackColor()));
  device.writeImage(foundation::kPhoneImagePath, *disc(54, kPhoneColour));
  device.writeImage(foundation::kMessageImagePath, *disc(54, kMessageColour));
  device.writeImage(foundation::kMailImagePath, *disc(54, kMailColour));
  device.writeImage(foundation::kFaceTimeImagePath, *disc(54, kFaceTimeColour));
}

// `count` people with names and an e-mail address, every `photoEvery`-th one (from the second) with a
// photo (none when photoEvery is 0), and one phone favourite per person in order.
inline void writeContacts(const DeviceFixture& device, int count, int photoEvery) {
  static const char* const kFirst[] = {"Anna", "Ben", "Carla", "David", "Eva", "Farid", "Greta", "Hugo", "Ines",
                                       "Jonas", "Kira", "Lars", "Mia", "Noah", "Olga", "Paul", "Rosa", "Sven",
                                       "Tara", "Umut"};
  static const char* const kLast[] = {"Berg", "Costa", "Dahl", "Ek", "Lund", "Moreau", "Nowak", "Okafor", "Park",
                                      "Quist"};
  addressbook::AddressBookBuilder book;
  foundation::Array favourites;
  for (int i = 0; i < count; ++i) {
    std::int32_t id = book.addPerson(kFirst[i % 20], kLast[i % 10]);
    book.addEmail(id, "_$!<Home>!$_", std::string(kFirst[i % 20]) + "@example.org");
    if (photoEvery > 0 && i % photoEvery == 1) {
      ui::Color ground{0.3 + 0.05 * (i % 8), 0.5, 0.75 - 0.05 * (i % 8), 1};
      book.setThumbnail(id, ui::encodePng(*photo(96, ground)));
    }
    favourites.push_back(foundation::Value::dictionary({{"Value", foundation::Value::string("555 01 " + std::to_string(10 + i))},
                                                        {"EntryType", foundation::Value::integer(0)},
                                                        {"ABUid", foundation::Value::integer(id)}}));
  }
  book.write(device.root());
  device.writeFavourites(favourites);
}

}  // namespace scene
