#include "foundation/DeviceRoot.h"

#include <fstream>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

DeviceRoot& DeviceRoot::shared() {
  static DeviceRoot& root = *new DeviceRoot;  // never destroyed, like the other platform singletons
  return root;
}

void DeviceRoot::setLayers(std::vector<fs::path> layers) { layers_ = std::move(layers); }

namespace {

bool isInside(const fs::path& base, const fs::path& candidate) {
  auto b = base.begin();
  auto c = candidate.begin();
  for (; b != base.end(); ++b, ++c) {
    if (b->empty()) continue;
    if (c == candidate.end() || *b != *c) return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> DeviceRoot::mapInto(const fs::path& layer, std::string_view devicePath) {
  if (devicePath.empty() || devicePath.front() != '/') return std::nullopt;
  fs::path relative = fs::path(devicePath.substr(1)).lexically_normal();
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::error_code ec;
  fs::path base = fs::weakly_canonical(layer, ec);
  if (ec) return std::nullopt;
  fs::path mapped = base / relative;
  // Symbolic links inside the layer may not lead out of it.
  fs::path resolved = fs::weakly_canonical(mapped, ec);
  if (ec || !isInside(base, resolved)) return std::nullopt;
  return resolved;
}

std::optional<fs::path> DeviceRoot::resolve(std::string_view devicePath) const {
  for (const fs::path& layer : layers_) {
    auto mapped = mapInto(layer, devicePath);
    if (!mapped) return std::nullopt;
    std::error_code ec;
    if (fs::exists(*mapped, ec)) return mapped;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> DeviceRoot::readFile(std::string_view devicePath, std::size_t maxBytes) const {
  auto path = resolve(devicePath);
  if (!path) return std::nullopt;
  return readHostFile(*path, maxBytes);
}

std::optional<std::vector<std::uint8_t>> readHostFile(const fs::path& path, std::size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  auto size = fs::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace foundation
