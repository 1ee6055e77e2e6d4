#pragma once

#include <filesystem>
#include <string>

// The files the build makes: the extension's install images in the build's device layer, and a
// sample device root holding a user's settings, favourites and address book.
namespace device {

class SampleDevice {
 public:
  // mask.png and the four option images in <layer>/Library/Application Support/Tapdeck/.
  static bool writeInstallImages(const std::filesystem::path& layer, std::string& error);
  // Settings, a binary favourites file and the address book in <root>/User/Library/.
  static bool writeSampleRoot(const std::filesystem::path& root, std::string& error);
};

}  // namespace device
