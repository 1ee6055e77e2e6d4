// Peak resident memory of a process that presents a row of N favourites (default 10000) through the
// host with the extension loaded. Prints the row's cell count and the peak (VmHWM) in MB.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "BenchDevice.h"
#include "foundation/Log.h"
#include "host/Host.h"
#include "support/SliderProbe.h"

namespace {

// VmHWM of this process in kB; -1 when /proc does not tell.
long peakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int favourites = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (favourites < 0) {
    std::cerr << "usage: tapdeck_present_memory [N]\n";
    return 2;
  }
  const auto& device = BenchDevice::withFavourites(favourites);
  foundation::Log::shared().setEcho(false);
  host::Host host(host::HostOptions{{device.root(), TAPDECK_DEVICE_LAYER}, "iphone5"});
  host.start();
  host.present();
  host.advance(1);
  auto slider = probe::slider(host);
  std::size_t cells = slider ? slider->subviewList().size() : 0;
  long peak = peakResidentKilobytes();
  std::cout << "favourites " << favourites << " cells " << cells << " peak_rss_mb " << peak / 1024.0 << '\n';
  for (const auto& line : foundation::Log::shared().lines()) std::cout << "log: " << line.text << '\n';
  return cells == static_cast<std::size_t>(favourites) ? 0 : 1;
}
