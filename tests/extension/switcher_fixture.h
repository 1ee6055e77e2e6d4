#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/Value.h"
#include "host/ExtensionProbe.h"
#include "support/DeviceFixture.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"
#include "ui/Label.h"

// A device root with settings, favourites, an address book and the avatar mask as a test wants them,
// and a host on it.
class SwitcherTest : public testing::Test {
 protected:
  // A null uid or kind leaves its key out of the entry, so a test can have a favourite that lacks
  // it; the number is stored in either case.
  static foundation::ValuePtr favourite(foundation::ValuePtr uid, std::string number = "555 0100",
                                        foundation::ValuePtr kind = foundation::Value::integer(0)) {
    foundation::Dictionary entry{{"Value", foundation::Value::string(std::move(number))}};
    if (kind) entry["EntryType"] = std::move(kind);
    if (uid) entry["ABUid"] = std::move(uid);
    return foundation::Value::dictionary(std::move(entry));
  }
  static foundation::ValuePtr favourite(std::int64_t uid) { return favourite(foundation::Value::integer(uid)); }

  // n favourites of person 1.
  void writeFavouritesOfOnePerson(int n) {
    // The n entries share one value. A negative n would become a huge count in the cast.
    foundation::Array entries(static_cast<std::size_t>(n), favourite(1));
    device.writeFavourites(entries);
  }

  void writeAddressBook(const addressbook::AddressBookBuilder& book) { device.writeAddressBook(book); }
  // An address book of one person, anna berg.
  void writeOnePersonBook() {
    addressbook::AddressBookBuilder book;
    book.addPerson("anna", "berg");
    writeAddressBook(book);
  }

  static std::vector<std::uint8_t> png(int side, std::uint32_t argb) {
    auto image = ui::Image::fromPixels(side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), argb),
                                       "test");
    return ui::encodePng(*image);
  }
  void writeMask() { device.writeFile(foundation::kMaskImagePath, png(8, 0xFF000000u)); }

  // Turns the host before anything is presented, so that presentation already meets the wanted
  // orientation.
  host::Host& start(int orientation = 1) {
    host::Host& host = device.startHost();
    host.rotate(orientation);
    return host;
  }
  // Starts a host, presents the switcher and answers the slider.
  std::shared_ptr<ui::ScrollView> present(int orientation = 1) {
    host::Host& host = start(orientation);
    host.present();
    return probe::slider(host);
  }

  // The label is the cell's second subview; a missing cell, a shorter subview list or another
  // class there gives null.
  static std::shared_ptr<ui::Label> label(ui::ScrollView& slider, std::size_t k) {
    auto cell = probe::cell(&slider, k);
    if (!cell || cell->subviewList().size() < 2) return nullptr;
    return std::dynamic_pointer_cast<ui::Label>(cell->subviewList()[1]);
  }

  DeviceFixture device;
};
