/*
 * Gives a test its own temporary directory laid out as a device root, fills it with files at
 * device paths and runs a host on it. hostPath maps a device path into the root and makes its
 * folders, so the writers built on it need no setup of their own. The host works on the same root,
 * so files can be changed while it runs, and it has to be gone before the directory is.
 */
#include "support/DeviceFixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "foundation/DevicePaths.h"
#include "ui/ImageEncoding.h"

namespace fs = std::filesystem;

DeviceFixture::DeviceFixture() {
  // The process id keeps test programs running side by side apart, the counter the fixtures within
  // one: process 4711 gets tapdeck-device-4711-0, then tapdeck-device-4711-1.
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("tapdeck-device-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(foundation::pathInRoot(root_, foundation::kFavouritesPath).parent_path());
}

DeviceFixture::~DeviceFixture() {
  // The host goes first, while its files still exist. The error_code form of remove_all keeps a
  // failed cleanup from throwing out of the destructor.
  host_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path DeviceFixture::hostPath(const std::string& devicePath) const {
  fs::path path = foundation::pathInRoot(root_, devicePath);
  fs::create_directories(path.parent_path());
  return path;
}

void DeviceFixture::writeFile(const std::string& devicePath, std::span<const std::uint8_t> bytes) const {
  fs::path path = hostPath(devicePath);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails that late, on a full disk say,
  // is seen by the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write the fixture file " + path.string());
}

void DeviceFixture::writeImage(const std::string& devicePath, const ui::Image& image) const {
  writeFile(devicePath, ui::encodePng(image));
}

void DeviceFixture::writeSettings(const foundation::Dictionary& settings) const {
  fs::path path = hostPath(foundation::kTapdeckSettingsPath);
  if (!foundation::writePropertyListFile(path, *foundation::Value::dictionary(settings), foundation::PlistFormat::Xml)) {
    throw std::runtime_error("cannot write the fixture settings " + path.string());
  }
}

void DeviceFixture::writeFavourites(const foundation::Array& favourites) const {
  fs::path path = hostPath(foundation::kFavouritesPath);
  if (!foundation::writePropertyListFile(path, *foundation::Value::array(favourites), foundation::PlistFormat::Binary)) {
    throw std::runtime_error("cannot write the fixture favourites " + path.string());
  }
}

void DeviceFixture::writeAddressBook(const addressbook::AddressBookBuilder& book) const {
  if (!book.write(root_)) throw std::runtime_error("cannot write the fixture address book under " + root_.string());
}

void DeviceFixture::removeSettings() const {
  std::error_code ec;
  fs::remove(foundation::pathInRoot(root_, foundation::kTapdeckSettingsPath), ec);
}

host::Host& DeviceFixture::startHost(const std::string& device) {
  // Ends the old host before the new one is built; the assignment alone would have both alive for
  // a while. References from an earlier call dangle from here on.
  host_.reset();
  host_ = std::make_unique<host::Host>(host::HostOptions{{root_, TAPDECK_DEVICE_LAYER}, device});
  host_->start();
  return *host_;
}
