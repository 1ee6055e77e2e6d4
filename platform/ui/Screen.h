#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Geometry.h"

namespace ui {

struct DeviceProfile {
  std::string name;
  foundation::Size points;  // portrait
  double scale = 2;
};

// The main screen. Its bounds are the device's portrait width and height whatever the orientation.
class Screen {
 public:
  static Screen& main();
  static const std::vector<DeviceProfile>& devices();  // iphone4, iphone5 (the default), ipad
  static const DeviceProfile* deviceNamed(std::string_view name);

  foundation::Rect bounds() const { return {{0, 0}, device_.points}; }
  double scale() const { return device_.scale; }
  const DeviceProfile& device() const { return device_; }
  void setDevice(const DeviceProfile& device) { device_ = device; }

 private:
  Screen();
  DeviceProfile device_;
};

}  // namespace ui
