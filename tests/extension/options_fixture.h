#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "host/ExtensionProbe.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Image.h"

// A presented switcher whose row holds the given favourites, driven the way a user does: scrolling
// the row and tapping avatars and option buttons at their on-screen points.
struct Favourite {
  std::optional<std::string> number = "555 01 99";
  foundation::ValuePtr kind = foundation::Value::integer(0);
  std::vector<std::string> mails;
};

inline std::vector<Favourite> favourites(int count, std::vector<std::string> mails = {}) {
  return std::vector<Favourite>(static_cast<std::size_t>(count), Favourite{"555 01 99", foundation::Value::integer(0), mails});
}

class OptionsTest : public ::testing::Test {
 protected:
  // One person per favourite (record ids from 1), the four option images, the host in the
  // orientation, presented, with the slide-in over.
  void present(const std::vector<Favourite>& row, int orientation = 1, bool withImages = true) {
    addressbook::AddressBookBuilder book;
    foundation::Array entries;
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::int32_t id = book.addPerson("P" + std::to_string(i), "Q");
      for (const std::string& mail : row[i].mails) book.addEmail(id, "_$!<Home>!$_", mail);
      foundation::Dictionary entry{{"ABUid", foundation::Value::integer(id)}};
      if (row[i].number) entry["Value"] = foundation::Value::string(*row[i].number);
      if (row[i].kind) entry["EntryType"] = row[i].kind;
      entries.push_back(foundation::Value::dictionary(entry));
    }
    device.writeAddressBook(book);
    device.writeFavourites(entries);
    for (const char* path : {foundation::kFaceTimeImagePath, foundation::kPhoneImagePath,
                             foundation::kMessageImagePath, foundation::kMailImagePath}) {
      // Without images, each file is unreadable; this also hides the build layer's own images.
      if (withImages) {
        device.writeImage(path,
                          *ui::Image::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF336699u), "test"));
      } else {
        device.writeFile(path, {});
      }
    }
    host = &device.startHost();
    if (orientation != 1) host->rotate(orientation);
    host->present();
    slider = probe::slider(*host);
    ASSERT_TRUE(slider);
    ASSERT_EQ(slider->subviews().size(), row.size());
    host->advance(1);
  }

  // A user's drag of the row to an offset.
  void scrollTo(double offset) { ASSERT_TRUE(slider->userScrollTo({offset, 0})); }

  ui::ViewPtr cell(std::size_t k) const { return probe::cell(slider.get(), k); }
  std::shared_ptr<ui::Button> button(std::size_t k) const { return probe::button(slider.get(), k); }
  std::vector<ui::ViewPtr> moved() const { return probe::contactsMoved(slider.get()); }
  std::vector<std::shared_ptr<ui::Button>> options() const { return probe::contactOptionButtons(slider.get()); }

  // Taps the avatar of contact k where it is on screen; answers the view hit.
  ui::ViewPtr tapContact(std::size_t k) { return host->tap(probe::windowCenter(*button(k))); }
  ui::ViewPtr tapOption(std::size_t m) { return host->tap(probe::windowCenter(*options().at(m))); }

  static const std::vector<std::string>& openedURLs() { return ui::Application::shared().openedURLs(); }

  bool inSlider(const ui::ViewPtr& view) const { return view && view->superview() == slider; }

  DeviceFixture device;
  host::Host* host = nullptr;
  std::shared_ptr<ui::ScrollView> slider;
};
