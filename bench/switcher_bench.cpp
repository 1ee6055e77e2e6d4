// The cost of the row to the user: presenting, tapping and dismissing through the host with the
// extension loaded, and the unavoidable parts of a presentation measured alone.
#include <benchmark/benchmark.h>

#include "BenchDevice.h"
#include "addressbook/ABAddressBook.h"
#include "foundation/DeviceRoot.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "host/Host.h"
#include "runtime/Runtime.h"
#include "support/SliderProbe.h"
#include "ui/Image.h"

namespace {

constexpr const char* kFavourites = "/User/Library/Preferences/com.apple.mobilephone.speeddial.plist";

std::unique_ptr<host::Host> startHost(const BenchDevice& device) {
  foundation::Log::shared().setEcho(false);
  auto host = std::make_unique<host::Host>(host::HostOptions{{device.root(), TAPDECK_DEVICE_LAYER}, "iphone5"});
  host->start();
  return host;
}

void dismissAndSettle(host::Host& host) {
  host.dismiss();
  host.advance(1);
}

void BM_Present(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  auto host = startHost(device);
  for (auto _ : state) {
    host->present();
    state.PauseTiming();
    dismissAndSettle(*host);
    state.ResumeTiming();
  }
}

void BM_Tap(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  auto host = startHost(device);
  host->present();
  host->advance(1);
  auto slider = probe::slider(*host);
  double middle = slider->contentSize().width / 2;
  slider->userScrollTo({middle, 0});
  // The contact at the left edge of the visible part of the row.
  std::size_t index = static_cast<std::size_t>(middle / 65) + 1;
  auto button = probe::button(slider.get(), index);
  foundation::Point point = probe::windowCenter(*button);
  for (auto _ : state) {
    host->tap(point);  // fans out
    host->advance(1);
    host->tap(probe::windowCenter(*button));  // folds back
    host->advance(1);
  }
}

void BM_Dismiss(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  auto host = startHost(device);
  rt::SEL willBeDismissed = rt::sel_registerName("switcherWillBeDismissed:");
  for (auto _ : state) {
    state.PauseTiming();
    host->present();
    host->advance(1);
    state.ResumeTiming();
    rt::msgSend<void, bool>(host->switcherController().get(), willBeDismissed, true);
  }
}

void BM_FavouritesRead(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  foundation::DeviceRoot::shared().setLayers({device.root()});
  for (auto _ : state) {
    auto favourites = foundation::arrayWithContentsOfFile(kFavourites);
    benchmark::DoNotOptimize(favourites);
  }
}

void BM_AddressBookReads(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  foundation::DeviceRoot::shared().setLayers({device.root()});
  using namespace addressbook;
  for (auto _ : state) {
    auto book = ABAddressBookCreateWithOptions(nullptr, nullptr);
    for (std::int32_t id = 1; id <= device.favourites(); ++id) {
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
}

void BM_ThumbnailDecodes(benchmark::State& state) {
  const auto& device = BenchDevice::withFavourites(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // As the row does: the address book's bytes are shared by the image, not copied.
    for (const auto& bytes : device.thumbnails()) benchmark::DoNotOptimize(ui::Image::imageWithData(bytes));
  }
}

void favouriteCounts(benchmark::internal::Benchmark* b) {
  for (int n : {10, 50, 1000, 10000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
  b->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Present)->Apply(favouriteCounts);
BENCHMARK(BM_Tap)->Apply(favouriteCounts);
BENCHMARK(BM_Dismiss)->Apply(favouriteCounts);
BENCHMARK(BM_FavouritesRead)->Apply(favouriteCounts);
BENCHMARK(BM_AddressBookReads)->Apply(favouriteCounts);
BENCHMARK(BM_ThumbnailDecodes)->Apply(favouriteCounts);

}  // namespace
