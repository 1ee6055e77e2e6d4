#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "host/Host.h"
#include "ui/Image.h"

// A temporary device root holding only the user's files (settings, favourites, people and their
// pictures, the Tapdeck images), over the build's layer that holds the extension's install, and a host on
// it. Tests write the device through it, at the platform's device paths (foundation/DevicePaths.h). A file
// that cannot be written throws std::runtime_error naming it, so that a broken fixture fails the test (or
// stops the fuzz target) instead of testing an empty device.
class DeviceFixture {
 public:
  DeviceFixture();
  ~DeviceFixture();
  DeviceFixture(const DeviceFixture&) = delete;
  DeviceFixture& operator=(const DeviceFixture&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The host path of a device path in the root (folders made on the way).
  std::filesystem::path hostPath(const std::string& devicePath) const;
  void writeFile(const std::string& devicePath, std::span<const std::uint8_t> bytes) const;
  // The image as a PNG file: the avatars' mask or an option button's image, say.
  void writeImage(const std::string& devicePath, const ui::Image& image) const;
  void writeSettings(const foundation::Dictionary& settings) const;
  void writeFavourites(const foundation::Array& favourites) const;
  void writeAddressBook(const addressbook::AddressBookBuilder& book) const;
  void removeSettings() const;

  // Starts a host (loading the extension) on this root.
  host::Host& startHost(const std::string& device = "iphone5");
  host::Host& host() { return *host_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<host::Host> host_;
};
