/*
 * Renders the window at the host's current time with a renderer cached under its exact scale, and
 * passes the finished surface to the PNG writer when a snapshot file is wanted.
 */
#include "tools/sim/session/ScreenCapture.h"

#include "tools/sim/support/PngEncoding.h"
#include "ui/Screen.h"

namespace sim {

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

cairo_surface_t* ScreenCapture::draw(host::Host& host, double part) {
  const double scale = ui::Screen::main().scale() * part;
  std::unique_ptr<render::Renderer>& renderer = renderers_[scale];
  // A scale seen for the first time has just gained an empty entry in the map.
  if (!renderer) renderer = std::make_unique<render::Renderer>(scale);
  if (!renderer->render(host.window(), host.now())) return nullptr;
  return renderer->surface();
}

std::optional<std::string> ScreenCapture::writeSnapshot(host::Host& host, const std::filesystem::path& file) {
  cairo_surface_t* picture = draw(host);
  if (!picture) return "cannot draw the screen";
  return writePng(picture, file);
}

}  // namespace sim
