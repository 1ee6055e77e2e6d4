/*
 * Keeps the table of device profiles and the one screen, which holds its own copy of a profile.
 */
#include "ui/Screen.h"

namespace ui {

const std::vector<DeviceProfile>& Screen::devices() {
  static const std::vector<DeviceProfile> list = {
      {"iphone4", {320, 480}, 2},
      {"iphone5", {320, 568}, 2},
      {"ipad", {768, 1024}, 2},
  };
  return list;
}

// The pointer leads into the static table and stays valid; an unknown name gives null.
const DeviceProfile* Screen::deviceNamed(std::string_view name) {
  for (const DeviceProfile& device : devices()) {
    if (device.name == name) return &device;
  }
  return nullptr;
}

// Dereferenced unchecked, so this name must stay in the table.
Screen::Screen() : device_(*deviceNamed("iphone5")) {}

Screen& Screen::main() {
  static Screen& screen = *new Screen;  // never destroyed, like the other platform singletons
  return screen;
}

}  // namespace ui
