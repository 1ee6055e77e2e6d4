/*
 * Renders the host's window at its current virtual time into a surface owned by a cached renderer,
 * so callers must not destroy it. Exact drawing and drawing for people keep separate caches,
 * because the shrinking mode is fixed when a renderer is made.
 */
#include "tools/sim/session/ScreenCapture.h"

#include "tools/sim/support/PngEncoding.h"
#include "ui/Screen.h"

namespace sim {

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

cairo_surface_t* ScreenCapture::draw(host::Host& host, double part) {
  return drawWith(renderers_, host, part, render::Renderer::Shrinking::kExactly);
}

cairo_surface_t* ScreenCapture::drawToLookAt(host::Host& host, double part) {
  return drawWith(renderersToLookAt_, host, part, render::Renderer::Shrinking::kOnce);
}

cairo_surface_t* ScreenCapture::drawWith(std::map<double, std::unique_ptr<render::Renderer>>& renderers,
                                         host::Host& host, double part, render::Renderer::Shrinking shrinking) {
  const double scale = ui::Screen::main().scale() * part;
  // Keyed by the final scale: part 0.5 on a screen of scale 2 uses the renderer for 1. A new key
  // yields an empty pointer, filled just below.
  std::unique_ptr<render::Renderer>& renderer = renderers[scale];
  if (!renderer) renderer = std::make_unique<render::Renderer>(scale, shrinking);
  if (!renderer->render(host.window(), host.now())) return nullptr;
  return renderer->surface();
}

std::optional<std::string> ScreenCapture::writeSnapshot(host::Host& host, const std::filesystem::path& file) {
  cairo_surface_t* picture = draw(host);
  if (!picture) return "cannot draw the screen";
  return writePng(picture, file);
}

}  // namespace sim
