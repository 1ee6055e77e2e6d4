/*
 * Draws the window at the host's current virtual time and saves it as a PNG.
 */
#include "tools/sim/Snapshot.h"

#include "render/Renderer.h"

namespace sim {

std::optional<std::string> writeSnapshot(host::Host& host, const std::filesystem::path& file) {
  std::error_code ec;
  // A folder that cannot be created is not reported here but by the failing write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  render::Renderer renderer;
  if (!renderer.render(host.window(), host.now())) return "cannot draw the screen";
  if (!renderer.writePng(file)) return "cannot write " + file.string();
  return std::nullopt;
}

}  // namespace sim
