#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "support/DeviceFixture.h"

namespace fs = std::filesystem;

namespace {

// A fixture that cannot write its files must stop the test, not leave an empty device to test.
TEST(DeviceFixture, AWriteThatFailsThrows) {
  struct Case {
    const char* what;
    const char* blockedFolder;  // made a plain file, so nothing can be written beneath it
    std::function<void(const DeviceFixture&)> write;
  };
  const Case cases[] = {
      {"settings", "User/Library/Preferences", [](const DeviceFixture& d) { d.writeSettings({}); }},
      {"favourites", "User/Library/Preferences", [](const DeviceFixture& d) { d.writeFavourites({}); }},
      {"address book", "User/Library/AddressBook",
       [](const DeviceFixture& d) { d.writeAddressBook(addressbook::AddressBookBuilder()); }},
      {"a file", "Library/Application Support/Tapdeck",
       [](const DeviceFixture& d) { d.writeFile("/Library/Application Support/Tapdeck/mask.png", {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceFixture device;
    fs::path blocked = device.root() / c.blockedFolder;
    fs::remove_all(blocked);
    fs::create_directories(blocked.parent_path());
    std::ofstream(blocked) << "not a folder";
    EXPECT_THROW(c.write(device), std::runtime_error);
  }
  DeviceFixture device;
  EXPECT_NO_THROW(device.writeFile("/Library/Application Support/Tapdeck/mask.png", {}));
}

}  // namespace
