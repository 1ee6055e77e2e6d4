#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/Host.h"
#include "render/Renderer.h"

namespace sim {

// Draws the host's screen as it shows at the current moment: for snapshots and their checks, report
// pictures and recorded frames alike. It keeps a renderer for each scale it is asked for, so that
// drawing again at a scale reuses its picture's memory.
class ScreenCapture {
 public:
  ScreenCapture();
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // The window at `part` of the device's pixels (1: 640x1136 for the iPhone 5), premultiplied ARGB32,
  // valid until the next draw at that part. Null when the screen cannot be drawn.
  cairo_surface_t* draw(host::Host& host, double part = 1);
  // The same for a person to look at (a report's pictures): images drawn smaller than their pixels
  // are filtered once (render::Renderer::Shrinking::kOnce), so the pixels may differ a little from
  // draw()'s.
  cairo_surface_t* drawToLookAt(host::Host& host, double part);
  // The window at the device's pixels into a PNG file, written whole. Answers an error message.
  std::optional<std::string> writeSnapshot(host::Host& host, const std::filesystem::path& file);

 private:
  cairo_surface_t* drawWith(std::map<double, std::unique_ptr<render::Renderer>>& renderers, host::Host& host,
                            double part, render::Renderer::Shrinking shrinking);

  std::map<double, std::unique_ptr<render::Renderer>> renderers_;
  std::map<double, std::unique_ptr<render::Renderer>> renderersToLookAt_;
};

}  // namespace sim
