#include "ui/Image.h"

#include "foundation/DeviceRoot.h"
#include "ui/ImageDecoding.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace ui {

namespace {

// What identifies one version of a file without reading it.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> stampOf(const std::string& hostPath) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_dev)};
}

// Decoded files, kept until the pixels held exceed a budget; then the least recently used go first.
class DecodedFileCache {
 public:
  static DecodedFileCache& shared() {
    static DecodedFileCache cache;
    return cache;
  }

  ImagePtr find(const std::string& key, const FileStamp& stamp) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end() || found->second.stamp != stamp) return nullptr;
    found->second.lastUse = ++useCounter_;
    return found->second.image;
  }

  void store(const std::string& key, const FileStamp& stamp, ImagePtr image) {
    std::lock_guard lock(mutex_);
    if (auto old = entries_.find(key); old != entries_.end()) {
      heldPixels_ -= old->second.image->pixels().size();
      entries_.erase(old);
    }
    heldPixels_ += image->pixels().size();
    entries_[key] = Entry{stamp, std::move(image), ++useCounter_};
    while (heldPixels_ > kPixelBudget && entries_.size() > 1) evictLeastRecentlyUsed();
  }

 private:
  static constexpr std::size_t kPixelBudget = std::size_t{32} * 1024 * 1024;

  struct Entry {
    FileStamp stamp;
    ImagePtr image;
    std::uint64_t lastUse = 0;
  };

  void evictLeastRecentlyUsed() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    heldPixels_ -= oldest->second.image->pixels().size();
    entries_.erase(oldest);
  }

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::size_t heldPixels_ = 0;
  std::uint64_t useCounter_ = 0;
};

}  // namespace

ImagePtr Image::imageWithContentsOfFile(std::string_view devicePath) {
  auto hostPath = foundation::DeviceRoot::shared().resolve(devicePath);
  if (!hostPath) return nullptr;
  std::string host = hostPath->string();
  auto stamp = stampOf(host);
  if (!stamp || stamp->size > static_cast<std::int64_t>(kMaxFileBytes)) return nullptr;
  // The device path is part of the key so that an image always reports the path it was loaded from.
  std::string key = host + '\0' + std::string(devicePath);
  if (auto cached = DecodedFileCache::shared().find(key, *stamp)) return cached;

  auto bytes = foundation::readHostFile(*hostPath, kMaxFileBytes);
  if (!bytes) return nullptr;
  auto decoded = decodeImage(*bytes);
  if (!decoded) return nullptr;
  ImagePtr image(new Image(decoded->width, decoded->height, std::move(decoded->pixels), std::string(devicePath)));
  DecodedFileCache::shared().store(key, *stamp, image);
  return image;
}

ImagePtr Image::imageWithData(std::span<const std::uint8_t> bytes) {
  auto decoded = decodeImage(bytes);
  if (!decoded) return nullptr;
  return ImagePtr(new Image(decoded->width, decoded->height, std::move(decoded->pixels), "data"));
}

ImagePtr Image::fromPixels(int width, int height, std::vector<std::uint32_t> argbPremultiplied, std::string source) {
  if (!isAcceptableSize(width, height)) return nullptr;
  if (argbPremultiplied.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return nullptr;
  return ImagePtr(new Image(width, height, std::move(argbPremultiplied), std::move(source)));
}

std::uint32_t Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::uint8_t Image::alphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixelAt(x, y) >> 24); }

}  // namespace ui
