// The settings file's bytes through a whole switcher session.
#include "FuzzHost.h"
#include "foundation/DevicePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost& fuzz = FuzzHost::shared();
  fuzz.write(foundation::kTapdeckSettingsPath, {data, size});
  fuzz.playSession();
  return 0;
}
