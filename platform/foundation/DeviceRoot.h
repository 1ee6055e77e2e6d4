#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The device's file system, stood in for by folders of this machine. A device path such as
// "/User/Library/Preferences/x.plist" is looked up in each layer in turn (the device root first, then
// the layers beneath it) and found in the first that has it. A path that would leave its layer, by ".."
// or through a symbolic link pointing outside, is refused. Reads only: the platform never writes here.
namespace foundation {

class DeviceRoot {
 public:
  // The process's device file system.
  static DeviceRoot& shared();

  void setLayers(std::vector<std::filesystem::path> layers);
  const std::vector<std::filesystem::path>& layers() const { return layers_; }

  // The host file for a device path, or nothing when no layer has it or the path is refused.
  std::optional<std::filesystem::path> resolve(std::string_view devicePath) const;
  // The host path a device path maps to in one layer, whether or not the file exists; nothing when refused.
  static std::optional<std::filesystem::path> mapInto(const std::filesystem::path& layer, std::string_view devicePath);

  // Reads a whole file of at most maxBytes; nothing when missing, unreadable, refused or larger.
  std::optional<std::vector<std::uint8_t>> readFile(std::string_view devicePath, std::size_t maxBytes) const;

 private:
  std::vector<std::filesystem::path> layers_;
};

// Reads a host file of at most maxBytes; nothing when missing, unreadable or larger.
std::optional<std::vector<std::uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace foundation
