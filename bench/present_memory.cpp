// The heap a presentation of N favourites (default 10000) holds at its peak. The device's files are
// written by a child process first, so that nothing of their making stays in this one; the host is then
// started, and the present and the row's slide-in are measured against the heap held just before.
// Prints the row's cell count, the process's peak resident memory, the bytes per favourite and, as its
// last line, present_peak_bytes=N.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "BenchDevice.h"
#include "foundation/Log.h"
#include "host/ExtensionProbe.h"
#include "host/Host.h"
#include "support/HeapCounter.h"

namespace fs = std::filesystem;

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

// Writes the device's files in a child process; false, with the reason printed, when that fails.
bool writeDeviceElsewhere(const fs::path& root, int favourites) {
  pid_t child = fork();
  if (child < 0) {
    std::cerr << "tapdeck_present_memory: cannot start a process to write the device\n";
    return false;
  }
  if (child == 0) {
    std::string error = BenchDevice::writeRoot(root, favourites, nullptr);
    if (!error.empty()) std::cerr << "tapdeck_present_memory: " << error << '\n';
    std::_Exit(error.empty() ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  heap::trackHeldBytes(true);
  int favourites = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (favourites <= 0) {
    std::cerr << "usage: tapdeck_present_memory [N]   (N > 0, default 10000)\n";
    return 2;
  }
  char pattern[] = "/tmp/tapdeck-memory-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::cerr << "tapdeck_present_memory: cannot make a temporary folder\n";
    return 1;
  }
  const fs::path root = pattern;
  if (!writeDeviceElsewhere(root, favourites)) {
    std::error_code ec;
    fs::remove_all(root, ec);
    return 1;
  }

  foundation::Log::shared().setEcho(false);
  std::size_t cells = 0;
  std::int64_t peak = 0;
  std::int64_t heldAfter = 0;
  {
    host::Host host(host::HostOptions{{root, TAPDECK_DEVICE_LAYER}, "iphone5"});
    host.start();
    const std::int64_t before = heap::heldBytes();
    heap::resetPeak();
    host.present();
    host.advance(1);
    peak = heap::peakHeldBytes() - before;
    heldAfter = heap::heldBytes() - before;
    auto slider = probe::slider(host);
    cells = slider ? slider->subviewList().size() : 0;
  }
  std::error_code ec;
  fs::remove_all(root, ec);

  for (const auto& line : foundation::Log::shared().lines()) std::cout << "log: " << line.text << '\n';
  std::cout << "favourites " << favourites << " cells " << cells << '\n';
  std::cout << "peak_rss_mb " << static_cast<double>(peakResidentKilobytes()) / 1024.0 << '\n';
  std::cout << "row_held_bytes " << heldAfter << " (after the slide-in)\n";
  std::cout << "bytes_per_favourite " << peak / favourites << '\n';
  std::cout << "present_peak_bytes=" << peak << '\n';
  return cells == static_cast<std::size_t>(favourites) ? 0 : 1;
}
