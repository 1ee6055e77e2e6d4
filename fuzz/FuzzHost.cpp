/*
 * Keeps one device root for the life of the process and plays short switcher sessions on it. The
 * constructor turns off the log's echo and writes the standard files; a fuzz target then replaces
 * some of them and calls playSession, which starts a host on whatever the root holds at that
 * moment. Replaced bytes stay until the same path is written again or restore runs.
 */
#include "FuzzHost.h"

#include "addressbook/AddressBookBuilder.h"
#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"

using foundation::Value;

FuzzHost& FuzzHost::shared() {
  static FuzzHost host;
  return host;
}

FuzzHost::FuzzHost() {
  foundation::Log::shared().setEcho(false);
  restore();
}

void FuzzHost::write(const std::string& devicePath, std::span<const std::uint8_t> bytes) {
  device_.writeFile(devicePath, bytes);
}

void FuzzHost::restore() {
  addressbook::AddressBookBuilder book;
  std::vector<std::uint32_t> pixels(16 * 16, 0xFF808080u);
  auto photo = ui::encodePng(*ui::Image::fromPixels(16, 16, pixels, "data"));
  for (int i = 0; i < 4; ++i) {
    auto id = book.addPerson("Ann" + std::to_string(i), "Berg");
    book.addEmail(id, "_$!<Home>!$_", "ann@example.com");
    if (i == 1) book.setThumbnail(id, photo);
  }
  device_.writeAddressBook(book);
  foundation::Array favourites;
  // Five different ABUid values against four people leave at least one favourite without a person;
  // i % 3 gives the entry types 0, 1, 2, 0, 1.
  for (int i = 0; i < 5; ++i) {
    favourites.push_back(Value::dictionary({{"Value", Value::string("+1 555-0100")},
                                            {"EntryType", Value::integer(i % 3)},
                                            {"ABUid", Value::integer(i + 1)}}));
  }
  device_.writeFavourites(favourites);
  device_.writeSettings({{"isActive", Value::boolean(true)}});
}

void FuzzHost::playSession() {
  host::Host& host = device_.startHost();
  host.present();
  host.advance(0.5);
  for (int round = 0; round < 2; ++round) {
    auto slider = probe::slider(host);
    // With no slider there is nothing to tap, but the host is still dismissed below.
    if (!slider) break;
    auto views = slider->subviews();
    if (!views.empty() && !views.front()->subviewList().empty()) {
      host.tap(probe::windowCenter(*views.front()->subviewList().front()));
    }
    host.advance(0.7);
    auto options = probe::contactOptionButtons(slider.get());
    if (!options.empty()) host.tap(probe::windowCenter(*options.front()));
    host.advance(0.2);
  }
  host.dismiss();
  host.advance(1);
}
