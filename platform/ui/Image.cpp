#include "ui/Image.h"

#include "foundation/DeviceRoot.h"
#include "foundation/RunLoop.h"
#include "ui/ImageDecoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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

// Of a file named relative to a folder (AT_FDCWD for the working folder).
std::optional<FileStamp> stampOf(int folder, const char* name) {
  struct stat info {};
  if (::fstatat(folder, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_dev)};
}

std::size_t pixelCount(const Image& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
}

// Images loaded from files by device path, with the host file each was found in. While the device's
// layers stay the same, a hit costs one stat of that file's name in its already opened folder, and
// nothing at all when that was done earlier in the same turn of the run loop (a row loads the same
// mask for each of its avatars): a file that changed, or vanished, is looked up and read again. The
// pixels the images would hold once decoded are kept under a budget; past it the least recently used
// go first.
class FileImageCache {
 public:
  static FileImageCache& shared() {
    static FileImageCache& cache = *new FileImageCache;  // never destroyed, like the other platform singletons
    return cache;
  }

  ImagePtr find(std::string_view devicePath, std::uint64_t layersGeneration, std::uint64_t turn) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(devicePath);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    if (entry.layersGeneration != layersGeneration || entry.folder < 0) return nullptr;
    if (entry.checkedInTurn != turn) {
      if (stampOf(entry.folder, entry.fileName.c_str()) != entry.stamp) return nullptr;
      entry.checkedInTurn = turn;
    }
    entry.lastUse = ++useCounter_;
    return entry.image;
  }

  void store(std::string_view devicePath, std::uint64_t layersGeneration, std::uint64_t turn,
             const std::filesystem::path& hostPath, const FileStamp& stamp, ImagePtr image) {
    std::lock_guard lock(mutex_);
    if (auto old = entries_.find(devicePath); old != entries_.end()) {
      heldPixels_ -= pixelCount(*old->second.image);
      entries_.erase(old);
    }
    heldPixels_ += pixelCount(*image);
    int folder = ::open(hostPath.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    entries_.try_emplace(std::string(devicePath), layersGeneration, turn, folder, hostPath.filename().string(),
                         stamp, std::move(image), ++useCounter_);
    while (heldPixels_ > kPixelBudget && entries_.size() > 1) evictLeastRecentlyUsed();
  }

 private:
  static constexpr std::size_t kPixelBudget = std::size_t{32} * 1024 * 1024;

  struct Entry {
    Entry(std::uint64_t generation, std::uint64_t turn, int folderFd, std::string name, const FileStamp& fileStamp,
          ImagePtr loaded, std::uint64_t use)
        : layersGeneration(generation),
          checkedInTurn(turn),
          folder(folderFd),
          fileName(std::move(name)),
          stamp(fileStamp),
          image(std::move(loaded)),
          lastUse(use) {}
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() {
      if (folder >= 0) ::close(folder);
    }

    std::uint64_t layersGeneration;
    std::uint64_t checkedInTurn;
    int folder;  // the file's folder, opened for lookups only
    std::string fileName;
    FileStamp stamp;
    ImagePtr image;
    std::uint64_t lastUse;
  };

  void evictLeastRecentlyUsed() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    heldPixels_ -= pixelCount(*oldest->second.image);
    entries_.erase(oldest);
  }

  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::size_t heldPixels_ = 0;
  std::uint64_t useCounter_ = 0;
};

}  // namespace

ImagePtr Image::imageWithContentsOfFile(std::string_view devicePath) {
  auto& root = foundation::DeviceRoot::shared();
  std::uint64_t generation = root.generation();
  std::uint64_t turn = foundation::RunLoop::main().turn();
  auto& cache = FileImageCache::shared();
  if (auto cached = cache.find(devicePath, generation, turn)) return cached;

  auto hostPath = root.resolve(devicePath);
  if (!hostPath) return nullptr;
  auto stamp = stampOf(AT_FDCWD, hostPath->c_str());
  if (!stamp || stamp->size > static_cast<std::int64_t>(kMaxFileBytes)) return nullptr;
  auto bytes = foundation::readHostFile(*hostPath, kMaxFileBytes);
  if (!bytes) return nullptr;
  ImagePtr image = fromEncoded(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)),
                               std::string(devicePath));
  if (!image) return nullptr;
  cache.store(devicePath, generation, turn, *hostPath, *stamp, image);
  return image;
}

double Image::scale() const {
  if (source_ == "data") return 1;
  const std::size_t slash = source_.rfind('/');
  const std::string name = source_.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t dot = name.rfind('.');
  return std::string_view(name).substr(0, dot).ends_with("@2x") ? 2 : 1;
}

ImagePtr Image::imageWithData(std::span<const std::uint8_t> bytes) {
  auto header = inspectImage(bytes);
  if (!header) return nullptr;
  auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  return std::make_shared<const Image>(MadeByFactory{}, header->width, header->height, std::vector<std::uint32_t>{},
                                       std::move(copy), "data");
}

ImagePtr Image::imageWithData(EncodedBytes bytes) {
  if (!bytes) return nullptr;
  return fromEncoded(std::move(bytes), "data");
}

ImagePtr Image::fromEncoded(EncodedBytes bytes, std::string source) {
  auto header = inspectImage(*bytes);
  if (!header) return nullptr;
  return std::make_shared<const Image>(MadeByFactory{}, header->width, header->height, std::vector<std::uint32_t>{},
                                       std::move(bytes), std::move(source));
}

ImagePtr Image::fromPixels(int width, int height, std::vector<std::uint32_t> argbPremultiplied, std::string source) {
  if (!isAcceptableSize(width, height)) return nullptr;
  if (argbPremultiplied.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return nullptr;
  return std::make_shared<const Image>(MadeByFactory{}, width, height, std::move(argbPremultiplied), EncodedBytes{},
                                       std::move(source));
}

ImagePtr Image::drawnWhenShown(int width, int height, ImageDrawing draw, std::string source) {
  if (!isAcceptableSize(width, height) || !draw) return nullptr;
  return std::make_shared<const Image>(MadeByFactory{}, width, height, std::move(draw), std::move(source));
}

void Image::decode() const {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (drawing_) {
    pixels_ = drawing_();
    drawing_ = nullptr;
    if (pixels_.size() != count) pixels_.assign(count, 0);
    return;
  }
  if (!encoded_) return;  // made from pixels
  auto decoded = decodeImage(*encoded_);
  if (decoded && decoded->width == width_ && decoded->height == height_) {
    pixels_ = std::move(decoded->pixels);
  } else {
    pixels_.assign(count, 0);
  }
  encoded_.reset();
}

const std::vector<std::uint32_t>& Image::pixels() const {
  std::call_once(decoded_, [this] { decode(); });
  return pixels_;
}

std::uint32_t Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::uint8_t Image::alphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixelAt(x, y) >> 24); }

}  // namespace ui
