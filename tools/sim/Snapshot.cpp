#include "tools/sim/Snapshot.h"

namespace sim {

std::optional<std::string> writeSnapshot(host::Host& /*host*/, const std::filesystem::path& /*file*/) {
  return "snapshot needs the renderer, which this build does not have yet";
}

}  // namespace sim
