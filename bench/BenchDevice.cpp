/*
 * Builds a throwaway device root on disk: an address book of generated people and a favourites
 * list that refers to them by record id. The constructor picks the folder, writeRoot fills it, and
 * the text writeRoot returns is kept as the device's error. Each thumbnail is encoded once, and
 * the same bytes serve the address book and the caller's list.
 */
#include "BenchDevice.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/DevicePaths.h"
#include "foundation/PropertyList.h"
#include "ui/Image.h"
#include "ui/ImageEncoding.h"

namespace fs = std::filesystem;
using foundation::Value;

namespace {

std::vector<std::uint8_t> portrait(int person) {
  constexpr int kSide = 120;
  std::vector<std::uint32_t> pixels(kSide * kSide);
  // Lies between 40 and 239: person 6 gives 222 % 200 + 40 = 62.
  auto shade = static_cast<std::uint32_t>(person * 37 % 200 + 40);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The masks keep each channel within its byte: 239 + 119 = 358 wraps to 102 instead of
      // spilling into the next channel.
      std::uint32_t r = (shade + static_cast<std::uint32_t>(x)) & 0xFF;
      std::uint32_t g = (static_cast<std::uint32_t>(y) * 2) & 0xFF;
      std::uint32_t b = (shade * 3 + static_cast<std::uint32_t>(x + y)) & 0xFF;
      pixels[static_cast<std::size_t>(y * kSide + x)] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  auto image = ui::Image::fromPixels(kSide, kSide, std::move(pixels), "data");
  return person % 2 == 0 ? ui::encodeJpeg(*image, 85) : ui::encodePng(*image);
}

}  // namespace

const BenchDevice& BenchDevice::withFavourites(int n) {
  static std::map<int, std::unique_ptr<BenchDevice>> devices;
  auto& device = devices[n];
  // A new key starts out null, which marks a device still to be built. A device that failed is
  // kept too, so asking again returns the same error without another try.
  if (!device) device.reset(new BenchDevice(n));
  return *device;
}

std::string BenchDevice::writeRoot(const fs::path& root, int n, std::vector<Thumbnail>* thumbnails) {
  const fs::path favouritesFile = foundation::pathInRoot(root, foundation::kFavouritesPath);
  std::error_code ec;
  fs::create_directories(favouritesFile.parent_path(), ec);
  if (ec) return "cannot make " + favouritesFile.parent_path().string() + ": " + ec.message();
  addressbook::AddressBookBuilder book;
  foundation::Array favourites;
  for (int i = 0; i < n; ++i) {
    auto id = book.addPerson("First" + std::to_string(i), "Last" + std::to_string(i));
    book.addEmail(id, "_$!<Home>!$_", "home" + std::to_string(i) + "@example.com");
    book.addEmail(id, "_$!<Work>!$_", "work" + std::to_string(i) + "@example.com");
    Thumbnail thumbnail = std::make_shared<const std::vector<std::uint8_t>>(portrait(i));
    book.setThumbnail(id, *thumbnail);
    // Has to follow setThumbnail, since the move leaves the pointer empty.
    if (thumbnails) thumbnails->push_back(std::move(thumbnail));
    favourites.push_back(Value::dictionary({{"Value", Value::string("+1 555-01" + std::to_string(i % 100))},
                                            {"EntryType", Value::integer(i % 3)},
                                            {"ABUid", Value::integer(id)}}));
  }
  if (!book.write(root)) return "cannot write the address book under " + root.string();
  if (!foundation::writePropertyListFile(favouritesFile, *Value::array(std::move(favourites)),
                                         foundation::PlistFormat::Binary)) {
    return "cannot write " + favouritesFile.string();
  }
  return {};
}

BenchDevice::BenchDevice(int n) : n_(n) {
  // The process id and n keep concurrent runs and other sizes out of this folder.
  root_ = fs::temp_directory_path() / ("tapdeck-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
  error_ = writeRoot(root_, n, &thumbnails_);
}

BenchDevice::~BenchDevice() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing out of the destructor.
  fs::remove_all(root_, ec);
}
