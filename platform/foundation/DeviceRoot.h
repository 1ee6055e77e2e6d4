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

  DeviceRoot() = default;
  DeviceRoot(const DeviceRoot&) = delete;
  DeviceRoot& operator=(const DeviceRoot&) = delete;
  ~DeviceRoot();

  void setLayers(std::vector<std::filesystem::path> layers);
  const std::vector<std::filesystem::path>& layers() const { return layers_; }
  // Changes at every setLayers, so that what was found under one set of layers can be told apart.
  std::uint64_t generation() const { return generation_; }

  // The host file for a device path, or nothing when no layer has it or the path is refused.
  std::optional<std::filesystem::path> resolve(std::string_view devicePath) const;
  // The host path a device path maps to in one layer, whether or not the file exists; nothing when refused.
  static std::optional<std::filesystem::path> mapInto(const std::filesystem::path& layer, std::string_view devicePath);

  // Reads a whole file of at most maxBytes; nothing when missing, unreadable, refused or larger.
  std::optional<std::vector<std::uint8_t>> readFile(std::string_view devicePath, std::size_t maxBytes) const;

 private:
  // A layer's folder as opened when the layers were set; fd is -1 when it could not be opened then.
  struct OpenLayer {
    std::filesystem::path base;
    int fd = -1;
  };
  enum class Lookup { Found, Absent, Unknown };
  // Opens the relative path beneath an opened layer with the flags given, in one system call; Unknown
  // when the kernel cannot tell (no openat2, or a link whose target has to be checked by path). fd is
  // the opened file when Found, for the caller to close.
  static Lookup openBeneath(const OpenLayer& layer, const std::filesystem::path& relative, int flags, int& fd);
  void closeLayers();

  std::vector<std::filesystem::path> layers_;
  std::vector<OpenLayer> openLayers_;
  std::uint64_t generation_ = 0;
};

// Reads a host file of at most maxBytes; nothing when missing, unreadable, not a regular file or larger.
std::optional<std::vector<std::uint8_t>> readHostFile(const std::filesystem::path& path, std::size_t maxBytes);
// The same for a file already open (the caller keeps and closes it).
std::optional<std::vector<std::uint8_t>> readOpenFile(int fd, std::size_t maxBytes);

}  // namespace foundation
