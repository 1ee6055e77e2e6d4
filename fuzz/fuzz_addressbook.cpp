// The two address-book databases' bytes through a presentation. The input is split in two at a
// position given by its first two bytes.
#include "FuzzHost.h"
#include "foundation/DevicePaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost& fuzz = FuzzHost::shared();
  if (size < 2) return 0;
  std::size_t split = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size - 1);
  std::span<const std::uint8_t> rest(data + 2, size - 2);
  if (split > rest.size()) split = rest.size();
  fuzz.write(foundation::kPeopleDatabasePath, rest.first(split));
  fuzz.write(foundation::kImagesDatabasePath, rest.subspan(split));
  fuzz.playSession();
  return 0;
}
