// The cost of the row to the user: presenting, tapping and dismissing through the host with the
// extension loaded, and the parts of a presentation measured alone. Every benchmark checks its set-up
// and is skipped, with the reason, when the device or the row is not what it should be.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <string>

#include "BenchDevice.h"
#include "addressbook/ABAddressBook.h"
#include "foundation/DevicePaths.h"
#include "foundation/DeviceRoot.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "host/ExtensionProbe.h"
#include "host/Host.h"
#include "support/HeapCounter.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;

// The user's files of a device root, as written by BenchDevice.
constexpr const char* kUserFiles[] = {foundation::kFavouritesPath, foundation::kPeopleDatabasePath,
                                      foundation::kImagesDatabasePath};

// The device for the benchmark's N; null, with the benchmark skipped, when it could not be made.
const BenchDevice* deviceFor(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  if (!device.error().empty()) {
    state.SkipWithError(device.error().c_str());
    return nullptr;
  }
  return &device;
}

std::unique_ptr<host::Host> startHost(const BenchDevice& device) {
  foundation::Log::shared().setEcho(false);
  auto host = std::make_unique<host::Host>(host::HostOptions{{device.root(), TAPDECK_DEVICE_LAYER}, "iphone5"});
  host->start();
  return host;
}

// Cells in the row; -1 when there is no slider.
long cellCount(host::Host& host) {
  auto slider = probe::slider(host);
  return slider ? static_cast<long>(slider->subviewList().size()) : -1;
}

// Skips the benchmark unless the row holds `expected` cells.
bool rowHolds(benchmark::State& state, host::Host& host, long expected, const char* moment) {
  long cells = cellCount(host);
  if (cells == expected) return true;
  std::string why = std::string(moment) + ": the row holds " + std::to_string(cells) + " cells, not " +
                    std::to_string(expected);
  state.SkipWithError(why.c_str());
  return false;
}

// Skips the benchmark unless the row shows the options of `contact` fanned out (call, message and mail:
// every person of the device has e-mail addresses), or for no contact, none and nothing moved aside.
bool showsOptions(benchmark::State& state, ui::ScrollView& slider, const ui::Button* contact, const char* moment) {
  const std::size_t options = probe::contactOptionButtons(&slider).size();
  const std::size_t moved = probe::contactsMoved(&slider).size();
  const bool shown = contact ? probe::contactParent(&slider).get() == contact && options == 3
                             : options == 0 && moved == 0;
  if (shown) return true;
  std::string why = std::string(moment) + ": the row shows " + std::to_string(options) + " options and " +
                    std::to_string(moved) + " contacts moved aside, " +
                    (contact ? "not the tapped contact's 3" : "not none");
  state.SkipWithError(why.c_str());
  return false;
}

// Writes each of the user's files anew (a copy renamed over it), as a phone does when they change.
bool rewriteUserFiles(benchmark::State& state, const fs::path& root) {
  for (const char* file : kUserFiles) {
    fs::path path = foundation::pathInRoot(root, file);
    fs::path copy = path;
    copy += ".new";
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(copy, path, ec);
    if (ec) {
      std::string why = "cannot rewrite " + path.string() + ": " + ec.message();
      state.SkipWithError(why.c_str());
      return false;
    }
  }
  return true;
}

// Heap allocations made while timed, by anyone and by operator new alone, per favourite and iteration.
struct AllocationCount {
  std::uint64_t all = 0;
  std::uint64_t objects = 0;
};

class CountingAllocations {
 public:
  explicit CountingAllocations(AllocationCount& total)
      : total_(total), all_(heap::allocations()), objects_(heap::objectAllocations()) {}
  CountingAllocations(const CountingAllocations&) = delete;
  CountingAllocations& operator=(const CountingAllocations&) = delete;
  ~CountingAllocations() {
    total_.all += heap::allocations() - all_;
    total_.objects += heap::objectAllocations() - objects_;
  }

 private:
  AllocationCount& total_;
  std::uint64_t all_;
  std::uint64_t objects_;
};

void reportAllocationsPerFavourite(benchmark::State& state, const AllocationCount& count) {
  auto perFavourite = [&](std::uint64_t allocations) {
    return benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.range(0)),
                              benchmark::Counter::kAvgIterations);
  };
  state.counters["allocs_per_favourite"] = perFavourite(count.all);
  state.counters["new_per_favourite"] = perFavourite(count.objects);
}

// Warm presentations: the host has presented and dismissed the same files before.
void BM_Present(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  auto host = startHost(*device);
  const long favourites = device->favourites();
  host->present();
  if (!rowHolds(state, *host, favourites, "set-up")) return;
  host->dismiss();
  host->advance(1);
  AllocationCount allocations;
  for (auto _ : state) {
    {
      CountingAllocations counting(allocations);
      host->present();
    }
    state.PauseTiming();
    if (!rowHolds(state, *host, favourites, "presented")) break;
    host->dismiss();
    host->advance(1);
    state.ResumeTiming();
  }
  reportAllocationsPerFavourite(state, allocations);
}

// The first presentation of a new host after the user's files were written, with nothing kept from an
// earlier presentation (the address book's connections and the mask image are found anew).
void BM_PresentCold(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  const long favourites = device->favourites();
  std::unique_ptr<host::Host> host;
  AllocationCount allocations;
  for (auto _ : state) {
    state.PauseTiming();
    host.reset();
    if (!rewriteUserFiles(state, device->root())) break;
    host = startHost(*device);
    state.ResumeTiming();
    {
      CountingAllocations counting(allocations);
      host->present();
    }
    state.PauseTiming();
    if (!rowHolds(state, *host, favourites, "presented")) break;
    state.ResumeTiming();
  }
  reportAllocationsPerFavourite(state, allocations);
}

void BM_Tap(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  auto host = startHost(*device);
  host->present();
  host->advance(1);
  if (!rowHolds(state, *host, device->favourites(), "set-up")) return;
  auto slider = probe::slider(*host);
  double middle = slider->contentSize().width / 2;
  slider->userScrollTo({middle, 0});
  // The contact at the left edge of the visible part of the row.
  std::size_t index = static_cast<std::size_t>(middle / 65) + 1;
  auto button = probe::button(slider.get(), index);
  if (!button) {
    state.SkipWithError("no contact button at the middle of the row");
    return;
  }
  foundation::Point point = probe::windowCenter(*button);
  for (auto _ : state) {
    host->tap(point);  // fans out
    host->advance(1);
    if (!showsOptions(state, *slider, button.get(), "first tap")) break;
    host->tap(probe::windowCenter(*button));  // folds back
    host->advance(1);
    if (!showsOptions(state, *slider, nullptr, "second tap")) break;
  }
}

// The whole dismissal, both hooks in the host's usual order, of a row presented and at rest.
void BM_Dismiss(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  auto host = startHost(*device);
  const long favourites = device->favourites();
  host->present();
  host->advance(1);
  if (!rowHolds(state, *host, favourites, "set-up")) return;
  for (auto _ : state) {
    host->dismiss();
    state.PauseTiming();
    host->advance(1);
    if (!rowHolds(state, *host, 0, "dismissed")) break;
    host->present();
    host->advance(1);
    if (!rowHolds(state, *host, favourites, "presented")) break;
    state.ResumeTiming();
  }
}

void BM_FavouritesRead(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  foundation::DeviceRoot::shared().setLayers({device->root()});
  auto favourites = foundation::arrayWithContentsOfFile(foundation::kFavouritesPath);
  if (!favourites || favourites->count() != static_cast<std::size_t>(device->favourites())) {
    state.SkipWithError("the favourites file does not read as an array of N entries");
    return;
  }
  AllocationCount allocations;
  for (auto _ : state) {
    {
      CountingAllocations counting(allocations);
      favourites = foundation::arrayWithContentsOfFile(foundation::kFavouritesPath);
    }
    benchmark::DoNotOptimize(favourites);
  }
  reportAllocationsPerFavourite(state, allocations);
}

// What libplist alone takes to parse the favourites file's bytes into its tree and free it: the floor
// under BM_FavouritesRead, which also reads the file, checks the bytes first and converts the tree.
void BM_PropertyListFloor(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  const fs::path favouritesFile = foundation::pathInRoot(device->root(), foundation::kFavouritesPath);
  auto bytes = foundation::readHostFile(favouritesFile, std::size_t{1} << 30);
  plist_t tree = nullptr;
  if (bytes) plist_from_bin(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()), &tree);
  if (!tree || plist_array_get_size(tree) != static_cast<std::uint32_t>(device->favourites())) {
    plist_free(tree);
    state.SkipWithError("libplist does not read the favourites file as an array of N entries");
    return;
  }
  plist_free(tree);
  AllocationCount allocations;
  for (auto _ : state) {
    {
      CountingAllocations counting(allocations);
      plist_from_bin(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()), &tree);
    }
    benchmark::DoNotOptimize(tree);
    plist_free(tree);
  }
  reportAllocationsPerFavourite(state, allocations);
}

void BM_AddressBookReads(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  foundation::DeviceRoot::shared().setLayers({device->root()});
  using namespace addressbook;
  if (!ABAddressBookGetPersonWithRecordID(ABAddressBookCreateWithOptions(nullptr, nullptr), device->favourites())) {
    state.SkipWithError("the address book does not hold the last favourite's person");
    return;
  }
  AllocationCount allocations;
  for (auto _ : state) {
    CountingAllocations counting(allocations);
    auto book = ABAddressBookCreateWithOptions(nullptr, nullptr);
    for (std::int32_t id = 1; id <= device->favourites(); ++id) {
      auto person = ABAddressBookGetPersonWithRecordID(book, id);
      benchmark::DoNotOptimize(ABRecordCopyValue(person, kABPersonFirstNameProperty));
      benchmark::DoNotOptimize(ABRecordCopyValue(person, kABPersonLastNameProperty));
      auto mails = ABRecordCopyValue(person, kABPersonEmailProperty);
      for (std::int64_t i = 0; i < ABMultiValueGetCount(mails); ++i) {
        benchmark::DoNotOptimize(ABMultiValueCopyLabelAtIndex(mails, i));
        benchmark::DoNotOptimize(ABMultiValueCopyValueAtIndex(mails, i));
      }
      benchmark::DoNotOptimize(ABPersonCopyImageDataWithFormat(person, kABPersonImageFormatThumbnail));
    }
  }
  reportAllocationsPerFavourite(state, allocations);
}

// Making an image of each thumbnail as the row does: the structure and size are checked, and a PNG's
// checksums; the pixels are left for their first use. The address book's bytes are shared by the image,
// not copied.
void BM_ThumbnailHeaders(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  AllocationCount allocations;
  for (auto _ : state) {
    CountingAllocations counting(allocations);
    for (const auto& bytes : device->thumbnails()) benchmark::DoNotOptimize(ui::Image::imageWithData(bytes));
  }
  reportAllocationsPerFavourite(state, allocations);
}

// Decoding the pixels of the same thumbnails, which the first drawing of a row pays, each image let go
// once decoded (the images are made untimed).
void BM_ThumbnailPixels(benchmark::State& state) {
  const BenchDevice* device = deviceFor(state);
  if (!device) return;
  std::vector<ui::ImagePtr> images;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& bytes : device->thumbnails()) images.push_back(ui::Image::imageWithData(bytes));
    state.ResumeTiming();
    for (ui::ImagePtr& image : images) {
      benchmark::DoNotOptimize(image->pixels().data());
      image.reset();
    }
    images.clear();
  }
}

void favouriteCounts(benchmark::internal::Benchmark* b) {
  for (int n : {10, 50, 1000, 10000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
  b->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Present)->Apply(favouriteCounts);
BENCHMARK(BM_PresentCold)->Apply(favouriteCounts);
BENCHMARK(BM_Tap)->Apply(favouriteCounts);
BENCHMARK(BM_Dismiss)->Apply(favouriteCounts);
BENCHMARK(BM_FavouritesRead)->Apply(favouriteCounts);
BENCHMARK(BM_PropertyListFloor)->Apply(favouriteCounts);
BENCHMARK(BM_AddressBookReads)->Apply(favouriteCounts);
BENCHMARK(BM_ThumbnailHeaders)->Apply(favouriteCounts);
BENCHMARK(BM_ThumbnailPixels)->Apply(favouriteCounts);

}  // namespace
