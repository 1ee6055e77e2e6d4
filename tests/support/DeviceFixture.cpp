#include "support/DeviceFixture.h"

#include <unistd.h>

#include <atomic>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettings = "/User/Library/Preferences/com.orlendt.tapdeck.plist";
constexpr const char* kFavourites = "/User/Library/Preferences/com.apple.mobilephone.speeddial.plist";

}  // namespace

DeviceFixture::DeviceFixture() {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("tapdeck-device-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(root_ / "User/Library/Preferences");
}

DeviceFixture::~DeviceFixture() {
  host_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path DeviceFixture::hostPath(const std::string& devicePath) const {
  fs::path path = root_ / devicePath.substr(1);
  fs::create_directories(path.parent_path());
  return path;
}

void DeviceFixture::writeSettings(const foundation::Dictionary& settings) const {
  foundation::writePropertyListFile(hostPath(kSettings), *foundation::Value::dictionary(settings),
                                    foundation::PlistFormat::Xml);
}

void DeviceFixture::writeFavourites(const foundation::Array& favourites) const {
  foundation::writePropertyListFile(hostPath(kFavourites), *foundation::Value::array(favourites),
                                    foundation::PlistFormat::Binary);
}

void DeviceFixture::removeSettings() const {
  std::error_code ec;
  fs::remove(root_ / std::string(kSettings).substr(1), ec);
}

host::Host& DeviceFixture::startHost(const std::string& device) {
  host_.reset();
  host_ = std::make_unique<host::Host>(host::HostOptions{{root_, TAPDECK_DEVICE_LAYER}, device});
  host_->start();
  return *host_;
}
