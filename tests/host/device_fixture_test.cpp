#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "foundation/DevicePaths.h"
#include "support/DeviceFixture.h"

namespace fs = std::filesystem;

namespace {

// A fixture that cannot write its files must stop the test, not leave an empty device to test.
TEST(DeviceFixture, AWriteThatFailsThrows) {
  struct Case {
    const char* what;
    const char* devicePath;  // its folder is made a plain file, so nothing can be written beneath it
    std::function<void(const DeviceFixture&)> write;
  };
  const Case cases[] = {
      {"settings", foundation::kTapdeckSettingsPath, [](const DeviceFixture& d) { d.writeSettings({}); }},
      {"favourites", foundation::kFavouritesPath, [](const DeviceFixture& d) { d.writeFavourites({}); }},
      {"address book", foundation::kPeopleDatabasePath,
       [](const DeviceFixture& d) { d.writeAddressBook(addressbook::AddressBookBuilder()); }},
      {"a file", foundation::kMaskImagePath,
       [](const DeviceFixture& d) { d.writeFile(foundation::kMaskImagePath, {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceFixture device;
    fs::path blocked = foundation::pathInRoot(device.root(), c.devicePath).parent_path();
    fs::remove_all(blocked);
    fs::create_directories(blocked.parent_path());
    std::ofstream(blocked) << "not a folder";
    EXPECT_THROW(c.write(device), std::runtime_error);
  }
  DeviceFixture device;
  EXPECT_NO_THROW(device.writeFile(foundation::kMaskImagePath, {}));
}

}  // namespace
