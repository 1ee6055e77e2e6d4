// The favourites file's bytes through a whole switcher session.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost& fuzz = FuzzHost::shared();
  fuzz.write("/User/Library/Preferences/com.apple.mobilephone.speeddial.plist", {data, size});
  fuzz.playSession();
  return 0;
}
