// A thousand present / tap / dismiss cycles: memory stays flat (LeakSanitizer checks the rest at exit
// under the asan preset), and the device root's files stay byte for byte the same.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "addressbook/AddressBookBuilder.h"
#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"

namespace {

namespace fs = std::filesystem;
using foundation::Value;

std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// Under AddressSanitizer freed blocks wait in a quarantine that inflates the resident size, so the
// memory in use is what its allocator counts as allocated.
long memoryInUseKilobytes() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
long memoryInUseKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
#endif

TEST(Cycles, AThousandPresentTapDismissCyclesKeepMemoryFlatAndWriteNothing) {
  foundation::Log::shared().setEcho(false);
  DeviceFixture device;
  addressbook::AddressBookBuilder book;
  foundation::Array favourites;
  for (int i = 0; i < 8; ++i) {
    auto id = book.addPerson("Name" + std::to_string(i), "Last");
    book.addEmail(id, "_$!<Home>!$_", "n" + std::to_string(i) + "@example.com");
    favourites.push_back(Value::dictionary({{"Value", Value::string("555 01 9" + std::to_string(i))},
                                            {"EntryType", Value::integer(i % 3)},
                                            {"ABUid", Value::integer(id)}}));
  }
  ASSERT_TRUE(book.write(device.root()));
  device.writeFavourites(favourites);
  device.writeSettings({{"contactcolor", Value::integer(23)}});
  const auto before = filesUnder(device.root());

  host::Host& host = device.startHost();
  auto cycle = [&] {
    host.present();
    host.advance(0.5);
    auto slider = probe::slider(host);
    host.tap(probe::windowCenter(*probe::button(slider.get(), 2)));
    host.advance(0.7);
    host.tap(probe::windowCenter(*probe::contactOptionButtons(slider.get()).front()));
    host.tap(probe::windowCenter(*probe::button(slider.get(), 2)));
    host.advance(0.7);
    host.dismiss();
    host.advance(0.5);
  };
  for (int i = 0; i < 100; ++i) cycle();
  long warmed = memoryInUseKilobytes();
  for (int i = 0; i < 900; ++i) cycle();
  long after = memoryInUseKilobytes();

  EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1000u);
  // Flat: the last 900 cycles may not grow the process by more than a few pages per hundred cycles.
  EXPECT_LT(after - warmed, 2048) << "memory in use grew from " << warmed << " kB to " << after << " kB";
  EXPECT_EQ(filesUnder(device.root()), before);
}

}  // namespace
