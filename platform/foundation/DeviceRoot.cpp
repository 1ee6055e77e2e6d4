/*
 * Finds device paths in an ordered list of host folders and reads the files there. A path is first
 * cut down to a relative one, then tried beneath each layer's open descriptor with a single
 * openat2 call. When the kernel gives no clear answer, the lookup falls back to resolving symbolic
 * links by path and checking that the result is still inside the layer. setLayers fills layers_
 * and openLayers_ in step, so that an index into one is good for the other.
 */
#include "foundation/DeviceRoot.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

DeviceRoot& DeviceRoot::shared() {
  static DeviceRoot& root = *new DeviceRoot;  // never destroyed, like the other platform singletons
  return root;
}

DeviceRoot::~DeviceRoot() { closeLayers(); }

void DeviceRoot::closeLayers() {
  for (const OpenLayer& layer : openLayers_) {
    if (layer.fd >= 0) ::close(layer.fd);
  }
  openLayers_.clear();
}

void DeviceRoot::setLayers(std::vector<fs::path> layers) {
  closeLayers();
  layers_ = std::move(layers);
  ++generation_;
  // A layer that cannot be opened still gets an entry, with fd -1, because resolve uses one index
  // for both vectors. Its lookups come back Unknown and are settled by path.
  for (const fs::path& layer : layers_) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(layer, ec);
    int fd = ec ? -1 : ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    openLayers_.push_back(OpenLayer{ec ? fs::path() : std::move(base), fd});
  }
}

namespace {

// The device path relative to a layer, or nothing when it is not absolute or climbs out with "..".
std::optional<fs::path> relativePart(std::string_view devicePath) {
  if (devicePath.empty() || devicePath.front() != '/') return std::nullopt;
  // Inner ".." parts are folded first: "/a/../b" becomes "b", while "/../b" keeps its ".." and is
  // refused below. "/" becomes the empty path.
  fs::path relative = fs::path(devicePath.substr(1)).lexically_normal();
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  return relative;
}

// Compares whole components, so "/root2" is not inside "/root" although its text begins the same
// way.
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
  auto relativeOrNothing = relativePart(devicePath);
  if (!relativeOrNothing) return std::nullopt;
  const fs::path& relative = *relativeOrNothing;
  std::error_code ec;
  fs::path base = fs::weakly_canonical(layer, ec);
  if (ec) return std::nullopt;
  fs::path mapped = base / relative;
  // Symbolic links inside the layer may not lead out of it.
  fs::path resolved = fs::weakly_canonical(mapped, ec);
  if (ec || !isInside(base, resolved)) return std::nullopt;
  return resolved;
}

DeviceRoot::Lookup DeviceRoot::openBeneath(const OpenLayer& layer, const fs::path& relative, int flags, int& fd) {
  fd = -1;
  if (layer.fd < 0) return Lookup::Unknown;
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  // The empty path stands for the layer's own folder, which openat2 knows as ".".
  const char* name = relative.empty() ? "." : relative.c_str();
  long opened = ::syscall(SYS_openat2, layer.fd, name, &how, sizeof how);
  if (opened >= 0) {
    fd = static_cast<int>(opened);
    return Lookup::Found;
  }
  if (errno == ENOENT || errno == ENOTDIR) return Lookup::Absent;
  // EXDEV: the walk would leave the layer, which an absolute link back into it also does.
  return Lookup::Unknown;
}

std::optional<fs::path> DeviceRoot::resolve(std::string_view devicePath) const {
  auto relative = relativePart(devicePath);
  if (!relative) return std::nullopt;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const OpenLayer& layer = openLayers_[i];
    int fd = -1;
    switch (openBeneath(layer, *relative, O_PATH, fd)) {
      case Lookup::Found:
        ::close(fd);
        return relative->empty() ? layer.base : layer.base / *relative;
      case Lookup::Absent:
        continue;
      case Lookup::Unknown:
        // Leaves only the switch; the path check below then decides for this layer.
        break;
    }
    auto mapped = mapInto(layers_[i], devicePath);
    // A refused path ends the whole search, so no later layer is asked for it.
    if (!mapped) return std::nullopt;
    std::error_code ec;
    if (fs::exists(*mapped, ec)) return mapped;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> DeviceRoot::readFile(std::string_view devicePath, std::size_t maxBytes) const {
  auto relative = relativePart(devicePath);
  if (!relative) return std::nullopt;
  // Most often the file opens straight away beneath a layer's folder, and is read from what was opened.
  bool unknown = false;
  for (const OpenLayer& layer : openLayers_) {
    int fd = -1;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; readOpenFile then turns it
    // down as not a regular file.
    Lookup lookup = openBeneath(layer, *relative, O_RDONLY | O_NONBLOCK, fd);
    if (lookup == Lookup::Absent) continue;
    if (lookup == Lookup::Unknown) {
      // Later layers are not tried directly, since this one may hold the file and comes first.
      // resolve starts again from the first layer.
      unknown = true;
      break;
    }
    auto bytes = readOpenFile(fd, maxBytes);
    ::close(fd);
    // The first layer that has the path decides, even if what it has is a folder or too large.
    return bytes;
  }
  if (!unknown) return std::nullopt;  // in no layer
  auto path = resolve(devicePath);
  if (!path) return std::nullopt;
  return readHostFile(*path, maxBytes);
}

std::optional<std::vector<std::uint8_t>> readOpenFile(int fd, std::size_t maxBytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  // A read may return fewer bytes than asked for, so it is repeated until the size taken from
  // fstat is reached. Bytes added to the file after that are not read.
  while (filled < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) {  // shrunk since the stat
      bytes.resize(filled);
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> readHostFile(const fs::path& path, std::size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  auto bytes = readOpenFile(fd, maxBytes);
  ::close(fd);
  return bytes;
}

}  // namespace foundation
